#pragma once
// The platform games service: sign-in, a saved-games picker, and named saved games with a
// description and a played time. Every answer is delivered on the game thread, on a later
// frame, like a real service's.
//
// FolderGamesService is the desktop stand-in: it signs in locally and keeps each saved game as a
// file in a folder (the data folder's cloud/ by default; the stored setting "cloud_dir" moves
// it, so a player can point it at a folder that another program syncs between machines).
// Conflicting copies of one saved game (files "<name>.<anything>.save" beside "<name>.save", as
// sync programs leave them) are resolved when the game is opened: the longest played time wins.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

enum class SavedGameRequestStatus { Success, TimeoutError, InternalError, AuthenticationError, BadInputError };
enum class SignInStatus { Success, Canceled, InternalError };
enum class SelectUIStatus { SavedGameSelected, UserClosedUI, InternalError, TimeoutError, AuthenticationError, BadInputError };

const char* status_name(SavedGameRequestStatus s);
const char* status_name(SignInStatus s);
const char* status_name(SelectUIStatus s);

struct SavedGameMetadata {
  std::string filename;
  std::string description;
  double total_time_played_seconds = 0.0;
  int64_t last_modified_unix = 0;
  bool is_open = false;
};

class GamesService {
 public:
  virtual ~GamesService() = default;

  virtual void set_debug_log(bool on) = 0;
  virtual void activate() = 0;
  virtual void authenticate(std::function<void(SignInStatus)> done) = 0;
  virtual bool is_authenticated() const = 0;
  virtual std::string player_id() const = 0;

  // The picker. Its answer carries the chosen saved game when there is one.
  virtual void show_select_ui(const std::string& title, uint32_t max_display, bool allow_create, bool allow_delete,
                              std::function<void(SelectUIStatus, std::optional<SavedGameMetadata>)> done) = 0;
  // Opens (creating when missing) with automatic conflict resolution: longest played time wins.
  virtual void open(const std::string& filename,
                    std::function<void(SavedGameRequestStatus, std::optional<SavedGameMetadata>)> done) = 0;
  virtual void read(const SavedGameMetadata& game,
                    std::function<void(SavedGameRequestStatus, std::vector<uint8_t>)> done) = 0;
  virtual void commit(const SavedGameMetadata& game, const std::string& description, double total_time_played_seconds,
                      std::vector<uint8_t> data,
                      std::function<void(SavedGameRequestStatus, std::optional<SavedGameMetadata>)> done) = 0;
  virtual void fetch_all(std::function<void(SavedGameRequestStatus, std::vector<SavedGameMetadata>)> done) = 0;
};

// A window for the saved-games picker: the saved games offered (at most the picker's count),
// a "new saved game" entry when allowed, and a close button. It answers once with the choice.
class SavedGamePickerView {
 public:
  using Done = std::function<void(SelectUIStatus, std::optional<SavedGameMetadata>)>;
  virtual ~SavedGamePickerView() = default;
  virtual void show(const std::string& title, const std::vector<SavedGameMetadata>& games, bool allow_create, Done done) = 0;
};
// The picker window FolderGamesService shows (not owned); without one it answers with its
// behaviour's choice.
void install_picker_view(SavedGamePickerView* view);
SavedGamePickerView* picker_view();

class FolderGamesService : public GamesService {
 public:
  // How the stand-in behaves; tests (and a curious player) choose.
  struct Behaviour {
    SignInStatus sign_in = SignInStatus::Success;
    // Every saved-game request fails with this status when set.
    std::optional<SavedGameRequestStatus> fail_requests;
    // Answers wait this many frames (0: the next frame).
    int answer_delay_frames = 0;
    // There is no picker window yet: the picker answers with this choice.
    enum class Picker { close, pick_first, pick_named, new_game, fail } picker = Picker::close;
    std::string picker_name;  // for pick_named
    std::string player_id = "local-player";
  };

  explicit FolderGamesService(std::filesystem::path folder);

  Behaviour& behaviour() { return behaviour_; }
  const std::filesystem::path& folder() const { return folder_; }

  void set_debug_log(bool on) override { debug_ = on; }
  void activate() override { active_ = true; }
  void authenticate(std::function<void(SignInStatus)> done) override;
  bool is_authenticated() const override { return signed_in_; }
  std::string player_id() const override { return signed_in_ ? behaviour_.player_id : std::string(); }
  void show_select_ui(const std::string& title, uint32_t max_display, bool allow_create, bool allow_delete,
                      std::function<void(SelectUIStatus, std::optional<SavedGameMetadata>)> done) override;
  void open(const std::string& filename,
            std::function<void(SavedGameRequestStatus, std::optional<SavedGameMetadata>)> done) override;
  void read(const SavedGameMetadata& game, std::function<void(SavedGameRequestStatus, std::vector<uint8_t>)> done) override;
  void commit(const SavedGameMetadata& game, const std::string& description, double total_time_played_seconds,
              std::vector<uint8_t> data,
              std::function<void(SavedGameRequestStatus, std::optional<SavedGameMetadata>)> done) override;
  void fetch_all(std::function<void(SavedGameRequestStatus, std::vector<SavedGameMetadata>)> done) override;

  // The file a saved game lives in (names are encoded so no name can leave the folder).
  std::filesystem::path file_for(const std::string& filename) const;

 private:
  void answer(std::function<void()> fn);
  std::optional<SavedGameMetadata> load_metadata(const std::filesystem::path& file, std::vector<uint8_t>* data) const;
  bool store(const SavedGameMetadata& meta, const std::vector<uint8_t>& data);
  std::optional<SavedGameMetadata> resolve_conflicts(const std::string& filename);
  std::vector<SavedGameMetadata> list() const;

  std::filesystem::path folder_;
  Behaviour behaviour_;
  bool debug_ = false;
  bool active_ = false;
  bool signed_in_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // answers after destruction are dropped
};

// The game's games service (a FolderGamesService in the data folder until one is installed).
GamesService& games_service();
void install_games_service(GamesService* service);

}  // namespace eng
