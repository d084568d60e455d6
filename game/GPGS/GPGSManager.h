#pragma once
// The cloud copy of the saved game, through the platform games service: sign-in, the saved-games
// picker, and one cloud saved game per device ("Save_on_" + device model). All answers come back
// on the game thread. Log lines carry the prefix "GPGS: ".
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/services/games_service.h"

namespace rh {

class GPGSManager {
 public:
  struct CloudSavesUI {
    uint32_t MaxDisplayCount;
    bool AllowCreate;
    bool AllowDelete;
  };

  using Status = eng::SavedGameRequestStatus;
  using Metadata = eng::SavedGameMetadata;
  using OnAuth = std::function<void(bool success, bool sameAccount)>;
  using OnDataRead = std::function<void(Status, std::vector<uint8_t>)>;
  using OnDataCreate = std::function<void()>;
  using OnDataOpen = std::function<void(Status, std::optional<Metadata>)>;
  using OnReceiveList = std::function<void(Status, std::vector<Metadata>)>;

  static inline std::string DEFAULT_SAVE_NAME = "Save_on_";
  static inline std::string UserId;
  static inline eng::Event<bool> onStatusChange;
  static inline std::optional<Metadata> currentMetadata;
  static inline CloudSavesUI savesUI{0, false, false};
  // Seconds on the steady clock at initialisation or the last commit request.
  static inline double startDateTime = 0.0;

  static void Initialize(bool debug);
  static void Initialize(bool debug, CloudSavesUI ui);

  static bool IsAuthenticated();
  static bool SavesUIOpened() { return savesUIOpened_; }
  static void SetSavesUIOpened(bool on) { savesUIOpened_ = on; }

  static void Auth(OnAuth onAuth, const std::string& oldId);
  static void ShowSavesUI(OnDataRead onDataRead, OnDataCreate onDataCreate, bool CloseForNoSelect);
  static void OpenSaveData(const std::string& fileName, OnDataOpen onDataOpen);
  static void ReadSaveData(const std::string& fileName, OnDataRead onDataRead);
  static void WriteSaveData(std::vector<uint8_t> data);
  static void GetSavesList(OnReceiveList onReceiveList);
  static void InvokeOnStatusChangeManual();

  // "Saved game at " + device model.
  static std::string Description();

  // The played time since the span started, not yet committed (seconds, never negative).
  static double UncommittedSeconds();

  // --- for tests ---
  // The steady clock, in seconds (default: std::chrono::steady_clock).
  static inline std::function<double()> clock;
  static void ResetForTests();

 private:
  static double now();
  static inline bool savesUIOpened_ = false;
  static inline bool hasClient_ = false;  // the saved-games facility, kept after a sign-in
  static inline std::string deviceModel_;
  // Play time from earlier spans that no commit has taken yet (re-initialising keeps it).
  static inline double carriedSeconds_ = 0.0;
  static inline bool initialised_ = false;
};

}  // namespace rh
