/*
 * Signs the player in and lists, picks, opens, reads and commits cloud saves through the games
 * service, with its state in static members. Initialize comes first, as it sets the save name and
 * starts the play-time span; a successful Auth must follow before a save can be opened. Reads and
 * writes both go through OpenSaveData and keep the metadata it returns in currentMetadata. Without
 * a sign-in, requests are answered with AuthenticationError, but a write is dropped silently.
 */
#include "game/GPGS/GPGSManager.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/platform/device_info.h"

namespace rh {

namespace {

std::string replace_blanks(std::string s) {
  for (char& c : s)
    if (c == ' ') c = '_';
  return s;
}

}  // namespace

double GPGSManager::now() {
  if (clock) return clock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void GPGSManager::Initialize(bool debug) { Initialize(debug, CloudSavesUI{3, true, true}); }

void GPGSManager::Initialize(bool debug, CloudSavesUI ui) {
  deviceModel_ = eng::device::model();
  // Only the file name has its blanks replaced: model "My Phone 2" gives "Save_on_My_Phone_2",
  // while Description keeps the blanks.
  DEFAULT_SAVE_NAME = "Save_on_" + replace_blanks(deviceModel_);
  savesUI = ui;
  eng::games_service().set_debug_log(debug);
  eng::games_service().activate();
  // A second initialisation restarts the span but keeps the play time not yet committed.
  if (initialised_) carriedSeconds_ = UncommittedSeconds();
  initialised_ = true;
  // Must come after the carry above, which still measures from the old start. With 50 s
  // uncommitted, carriedSeconds_ becomes 50 and the new span begins at 0.
  startDateTime = now();
}

double GPGSManager::UncommittedSeconds() {
  double span = now() - startDateTime;
  // A clock that steps back, as a replaced one can, must not eat into the carried time.
  if (span < 0) span = 0;
  return carriedSeconds_ + span;
}

std::string GPGSManager::Description() { return "Saved game at " + deviceModel_; }

bool GPGSManager::IsAuthenticated() { return eng::games_service().is_authenticated(); }

void GPGSManager::Auth(OnAuth onAuth, const std::string& oldId) {
  eng::log_info("GPGS: Auth start");
  eng::games_service().authenticate([onAuth = std::move(onAuth), oldId](eng::SignInStatus status) {
    eng::log_info("GPGS: Auth {}", eng::status_name(status));
    bool success = status == eng::SignInStatus::Success;
    onStatusChange.raise(success);
    std::string id = oldId;
    if (success) {
      hasClient_ = true;
      std::string player = eng::games_service().player_id();
      // With no earlier id the player counts as the same account, so onAuth gets true for both
      // arguments.
      if (id.empty()) id = player;
      UserId = player;
    }
    if (onAuth) onAuth(success, success && id == eng::games_service().player_id());
  });
}

void GPGSManager::ShowSavesUI(OnDataRead onDataRead, OnDataCreate onDataCreate, bool CloseForNoSelect) {
  // One picker at a time: a second call while the flag is set gets AuthenticationError even when
  // signed in.
  if (!IsAuthenticated() || savesUIOpened_) {
    if (onDataRead) onDataRead(Status::AuthenticationError, {});
    return;
  }
  savesUIOpened_ = true;
  eng::games_service().show_select_ui(
      "Select saved game", savesUI.MaxDisplayCount, savesUI.AllowCreate, savesUI.AllowDelete,
      [onDataRead = std::move(onDataRead), onDataCreate = std::move(onDataCreate), CloseForNoSelect](
          eng::SelectUIStatus status, std::optional<Metadata> game) {
        // Checked before the status, so closing the picker without a game calls onDataCreate and
        // then also takes the closing branch below.
        if (!game) {
          eng::log_info("GPGS: meta is null");
          if (onDataCreate) onDataCreate();
        }
        if (status == eng::SelectUIStatus::SavedGameSelected && game) {
          // A selected entry with an empty file name stands for a new save, so there is nothing to
          // read.
          if (game->filename.empty()) {
            if (onDataCreate) onDataCreate();
          } else {
            ReadSaveData(game->filename, onDataRead);
          }
        } else if (status == eng::SelectUIStatus::UserClosedUI) {
          if (CloseForNoSelect) {
            // Only marks the player as logged out here and tells the listeners; IsAuthenticated
            // still reports what the service says.
            UserId = "logOut";
            onStatusChange.raise(false);
          } else {
            std::string name = DEFAULT_SAVE_NAME;
            // Opening the device's own save makes it the current metadata; onDataRead is not
            // called on this path.
            OpenSaveData(name, [name](Status s, std::optional<Metadata> meta) {
              eng::log_info("GPGS:Close window. create new save {} {}", name, eng::status_name(s));
              if (s == Status::Success) currentMetadata = meta;
            });
          }
        } else if (status != eng::SelectUIStatus::SavedGameSelected && game) {
          // A failure with a saved game attached: the caller still hears that nothing was read.
          if (onDataRead) onDataRead(Status::InternalError, {});
        }
        // Cleared last, so a callback that runs directly inside this handler cannot open the
        // picker again.
        savesUIOpened_ = false;
      });
}

void GPGSManager::OpenSaveData(const std::string& fileName, OnDataOpen onDataOpen) {
  if (!IsAuthenticated()) {
    if (onDataOpen) onDataOpen(Status::AuthenticationError, std::nullopt);
    return;
  }
  // Set by a successful Auth, so being authenticated at the service alone is not enough.
  if (!hasClient_) {
    eng::log_error("GPGS: savedGameClient is NULL!!!");
    // The caller must not wait for ever: it hears of the failure.
    if (onDataOpen) onDataOpen(Status::InternalError, std::nullopt);
    return;
  }
  eng::games_service().open(fileName, std::move(onDataOpen));
}

void GPGSManager::ReadSaveData(const std::string& fileName, OnDataRead onDataRead) {
  eng::log_info("GPGS: ReadSaveData {}", IsAuthenticated() ? "True" : "False");
  if (!IsAuthenticated()) {
    if (onDataRead) onDataRead(Status::AuthenticationError, {});
    return;
  }
  OpenSaveData(fileName, [fileName, onDataRead = std::move(onDataRead)](Status s, std::optional<Metadata> meta) {
    eng::log_info("GPGS: OpenSaveData {} {}", fileName, eng::status_name(s));
    if (s != Status::Success || !meta) {
      // Success without metadata is turned into InternalError, so the caller never mistakes the
      // empty bytes for a good read.
      if (onDataRead) onDataRead(s == Status::Success ? Status::InternalError : s, {});
      return;
    }
    currentMetadata = meta;
    eng::games_service().read(*meta, [onDataRead](Status rs, std::vector<uint8_t> bytes) {
      if (onDataRead) onDataRead(rs, std::move(bytes));
    });
  });
}

void GPGSManager::WriteSaveData(std::vector<uint8_t> data) {
  eng::log_info("GPGS: Cloud data write status: start");
  if (!IsAuthenticated() || data.empty()) return;
  eng::log_info("GPGS: Cloud data write status: onAuth");
  double span = UncommittedSeconds();
  std::string name = DEFAULT_SAVE_NAME;
  OpenSaveData(name, [name, span, data = std::move(data)](Status s, std::optional<Metadata> meta) mutable {
    eng::log_info("GPGS: Cloud data write status: {} {}", name, eng::status_name(s));
    // Leaving before the span is reset keeps the uncommitted play time for the next write.
    if (s != Status::Success || !meta) return;
    currentMetadata = meta;
    // The cloud's total grows by the local span: 3600 s stored plus 120 s played commits 3720 s.
    double played = meta->total_time_played_seconds + span;
    eng::games_service().commit(*meta, Description(), played, std::move(data),
                                [](Status, std::optional<Metadata> committed) { currentMetadata = committed; });
    // The span restarts at the request; what it held is now on its way to the cloud.
    carriedSeconds_ = 0.0;
    startDateTime = now();
    eng::log_info("GPGS: Cloud data write status: write {}", name);
  });
}

void GPGSManager::GetSavesList(OnReceiveList onReceiveList) {
  if (!IsAuthenticated()) {
    if (onReceiveList) onReceiveList(Status::AuthenticationError, {});
    return;
  }
  eng::games_service().fetch_all(std::move(onReceiveList));
}

void GPGSManager::InvokeOnStatusChangeManual() {
  // Repeats the present state for listeners that connected after the last change, such as a
  // GPGSisAuthSwitch in a newly loaded scene.
  if (!onStatusChange.empty()) onStatusChange.raise(IsAuthenticated());
}

void GPGSManager::ResetForTests() {
  DEFAULT_SAVE_NAME = "Save_on_";
  UserId.clear();
  onStatusChange.disconnect_all();
  currentMetadata.reset();
  savesUI = CloudSavesUI{0, false, false};
  startDateTime = 0.0;
  clock = nullptr;
  savesUIOpened_ = false;
  hasClient_ = false;
  deviceModel_.clear();
  carriedSeconds_ = 0.0;
  // Without this the next Initialize would carry over time from the previous test.
  initialised_ = false;
}

}  // namespace rh
