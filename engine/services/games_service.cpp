/*
 * Keeps saved games as JSON files in one folder behind an asynchronous interface. A request picks
 * its failure status when it is called; answer then posts the rest to the game thread, where files
 * are touched and the callback runs. store and load_metadata are the two ends of the file format,
 * with contents held as base64 text. open has to come before read or commit, which demand metadata
 * marked is_open, and it also merges conflicting copies lying beside the main file.
 */
#include "engine/services/games_service.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/outside_file.h"
#include "engine/core/wall_clock.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/saved_text.h"

namespace eng {

// With no default case, a compiler can warn about a status that lacks a name; a value outside the
// enum gives "?".
const char* status_name(SavedGameRequestStatus s) {
  switch (s) {
    case SavedGameRequestStatus::Success: return "Success";
    case SavedGameRequestStatus::TimeoutError: return "TimeoutError";
    case SavedGameRequestStatus::InternalError: return "InternalError";
    case SavedGameRequestStatus::AuthenticationError: return "AuthenticationError";
    case SavedGameRequestStatus::BadInputError: return "BadInputError";
  }
  return "?";
}

const char* status_name(SignInStatus s) {
  switch (s) {
    case SignInStatus::Success: return "Success";
    case SignInStatus::Canceled: return "Canceled";
    case SignInStatus::InternalError: return "InternalError";
  }
  return "?";
}

const char* status_name(SelectUIStatus s) {
  switch (s) {
    case SelectUIStatus::SavedGameSelected: return "SavedGameSelected";
    case SelectUIStatus::UserClosedUI: return "UserClosedUI";
    case SelectUIStatus::InternalError: return "InternalError";
    case SelectUIStatus::TimeoutError: return "TimeoutError";
    case SelectUIStatus::AuthenticationError: return "AuthenticationError";
    case SelectUIStatus::BadInputError: return "BadInputError";
  }
  return "?";
}

namespace {

constexpr const char* kSuffix = ".save";

// Letters, digits, '_' and '-' stand as they are; every other byte becomes %XX. No encoded
// name contains '/', '.' or '%'-free traversal, so a file can never leave the folder.
std::string encode_name(const std::string& name) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Bytes are taken as unsigned so that c >> 4 stays within 0 to 15 for non-ASCII text. "my save"
  // becomes "my%20save". As '%' is encoded too, two different names cannot encode alike.
  for (unsigned char c : name) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
      out.push_back(char(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

const char* kB64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each three bytes become four characters, highest six bits first. A remainder of one or two bytes
// is padded with '=': the single byte 0x4D gives the values 19 and 16, so "TQ==".
std::string base64_encode(const std::vector<uint8_t>& in) {
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  size_t i = 0;
  // Written as i + 2 < size because size() - 2 would wrap round for inputs shorter than two bytes.
  for (; i + 2 < in.size(); i += 3) {
    uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
    for (int k = 3; k >= 0; --k) out.push_back(kB64[(v >> (6 * k)) & 63]);
  }
  if (i < in.size()) {
    uint32_t v = uint32_t(in[i]) << 16;
    if (i + 1 < in.size()) v |= uint32_t(in[i + 1]) << 8;
    out.push_back(kB64[(v >> 18) & 63]);
    out.push_back(kB64[(v >> 12) & 63]);
    out.push_back(i + 1 < in.size() ? kB64[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

// Gathers six bits per character and emits a byte whenever eight are there. For "TQ==", 19 and 16
// make 1232 in 12 bits; shifted right by 4 that is 77, or 0x4D, and the four spare bits are
// dropped. Reading stops at the first '='. Before it, a character outside the alphabet, line
// breaks included, fails the whole text; empty text gives empty contents.
std::optional<std::vector<uint8_t>> base64_decode(const std::string& in) {
  static const auto values = [] {
    std::array<int8_t, 256> t;
    t.fill(-1);
    for (int i = 0; i < 64; ++i) t[uint8_t(kB64[i])] = int8_t(i);
    return t;
  }();
  std::vector<uint8_t> out;
  out.reserve(in.size() / 4 * 3 + 3);
  uint32_t v = 0;
  int bits = 0;
  for (char c : in) {
    if (c == '=') break;
    const int8_t value = values[uint8_t(c)];
    if (value < 0) return std::nullopt;
    v = (v << 6) | uint32_t(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(uint8_t((v >> bits) & 0xFF));
    }
  }
  return out;
}

GamesService* g_installed = nullptr;

// Runs `fn` on the game thread `frames` frames after the next one, unless its owner is gone.
void post_after(int frames, std::weak_ptr<bool> alive, std::function<void()> fn) {
  main_thread().post([frames, alive = std::move(alive), fn = std::move(fn)]() mutable {
    // Requests capture a bare this, so the owner has to be checked before fn runs. The check is
    // repeated at each hop, and a dropped request never calls its callback.
    if (!alive.lock()) return;
    if (frames <= 0) fn();
    else post_after(frames - 1, std::move(alive), std::move(fn));
  });
}

}  // namespace

GamesService& games_service() {
  if (g_installed) return *g_installed;
  static std::unique_ptr<FolderGamesService> fallback;
  if (!fallback) {
    // Read once, when the fallback is first needed; later changes to the preference do not move
    // the folder. An absolute path stands as it is, since joining it to the data folder yields the
    // absolute path.
    std::filesystem::path dir = prefs().get_string("cloud_dir", "");
    // A relative folder is taken from the data folder, wherever the game was started from.
    dir = dir.empty() ? paths::data_dir() / "cloud" : paths::data_dir() / dir;
    fallback = std::make_unique<FolderGamesService>(dir);
  }
  return *fallback;
}

// Only the pointer is kept, so the service must outlive its use here. nullptr brings the folder
// service back.
void install_games_service(GamesService* service) { g_installed = service; }

FolderGamesService::FolderGamesService(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path FolderGamesService::file_for(const std::string& filename) const {
  return folder_ / (encode_name(filename) + kSuffix);
}

// Even a delay of 0 frames goes through the main-thread queue.
void FolderGamesService::answer(std::function<void()> fn) {
  post_after(behaviour_.answer_delay_frames, alive_, std::move(fn));
}

// The result is settled now, but signed_in_ changes only when the answer runs. A request made in
// between still sees the old state and may fail with AuthenticationError. A failed sign-in also
// ends an earlier successful one.
void FolderGamesService::authenticate(std::function<void(SignInStatus)> done) {
  SignInStatus result = active_ ? behaviour_.sign_in : SignInStatus::InternalError;
  answer([this, result, done = std::move(done)] {
    signed_in_ = result == SignInStatus::Success;
    if (debug_) log_info("games service: sign-in {}", status_name(result));
    if (done) done(result);
  });
}

// Returns nullopt for a file that cannot be read or is not one complete JSON object. With data
// null the contents are not decoded, so damaged base64 goes unnoticed and the metadata is still
// returned.
std::optional<SavedGameMetadata> FolderGamesService::load_metadata(const std::filesystem::path& file,
                                                                   std::vector<uint8_t>* data) const {
  outside::FileText read = outside::read_file(file, outside::kMaxCloudBytes, "games service: saved game");
  if (!read.ok()) return std::nullopt;
  // The folder may be synced by another program: every member is read by kind, never trusted,
  // and the text is walked once without building a tree (its members may be many). Of a
  // member named twice the last counts, as in a parsed tree.
  SavedGameMetadata m;
  double played = 0.0;
  bool data_ok = true;
  std::string data_text;
  json_text::JsonReader in(read.text);
  bool first = true;
  std::string_view key;
  bool object = in.enter_object();
  while (object && in.next_member(first, key)) {
    json_text::Number n;
    if (key == "name") {
      // The comma keeps both calls under the if: a value that is not a string is stepped over, and
      // text left by an earlier member of the same name is cleared.
      if (!in.read_string(m.filename)) m.filename.clear(), in.skip_value();
    } else if (key == "description") {
      if (!in.read_string(m.description)) m.description.clear(), in.skip_value();
    } else if (key == "played_seconds") {
      played = 0.0;
      if (in.read_number(n) && std::isfinite(n.as_double())) played = n.as_double();
      else in.skip_value();
    } else if (key == "modified") {
      // Starts from 0 so that an unusable duplicate does not keep the earlier time. Unsigned
      // values above INT64_MAX also give 0, and a double is cast only after the range check, since
      // casting one out of range is undefined.
      m.last_modified_unix = 0;
      if (!in.read_number(n)) in.skip_value();
      else if (n.kind == json_text::Number::Kind::signed_integer) m.last_modified_unix = n.i;
      else if (n.kind == json_text::Number::Kind::unsigned_integer) m.last_modified_unix = n.u <= uint64_t(INT64_MAX) ? int64_t(n.u) : 0;
      else if (saved::whole_double_fits<int64_t>(n.d)) m.last_modified_unix = int64_t(n.d);
    } else if (key == "data") {
      data_text.clear();
      // null, like a missing member, counts as empty contents. Another kind is remembered as
      // damage and matters only if the caller asked for the data.
      data_ok = in.read_string(data_text) || in.read_null();
      if (!data_ok) in.skip_value();
    } else {
      in.skip_value();
    }
  }
  // at_end also turns down text after the closing brace, so a file with leftovers behind the
  // object is refused as a whole.
  if (!object || !in.ok() || !in.at_end()) {
    log_warning("games service: {} is not a saved game, left alone", file.string());
    return std::nullopt;
  }
  m.total_time_played_seconds = played > 0 ? played : 0.0;
  if (data) {
    auto bytes = data_ok ? base64_decode(data_text) : std::nullopt;
    if (!bytes) {
      log_warning("games service: the contents of {} are damaged", file.string());
      return std::nullopt;
    }
    *data = std::move(*bytes);
  }
  return m;
}

// The target file follows from meta.filename, so callers set that first. A folder that cannot be
// created is not reported here; it shows up as a failed write.
bool FolderGamesService::store(const SavedGameMetadata& meta, const std::vector<uint8_t>& data) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  Json j = Json::object();
  j["name"] = meta.filename;
  j["description"] = meta.description;
  j["played_seconds"] = meta.total_time_played_seconds;
  j["modified"] = meta.last_modified_unix;
  j["data"] = base64_encode(data);
  // The replace handler puts a substitute character in place of invalid UTF-8, where the default
  // would throw. The stored name can therefore differ from the requested one.
  return write_file_atomically(file_for(meta.filename), j.dump(1, ' ', false, Json::error_handler_t::replace));
}

// Folds conflicting copies into the main file, keeping the one with the most play time. With 100 s
// in the main file and 250 s in a copy, the copy's contents win; on a tie the one read first
// stays. nullopt can mean that nothing exists or that reading or writing failed, and open tells
// these apart by checking for the file.
std::optional<SavedGameMetadata> FolderGamesService::resolve_conflicts(const std::string& filename) {
  std::string stem = encode_name(filename);
  std::filesystem::path main = file_for(filename);
  std::vector<std::filesystem::path> copies;
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(folder_, ec)) {
    std::string n = e.path().filename().string();
    // An encoded stem holds no '.', so for "slot1" the file "slot1.conflict.save" matches and
    // "slot10.save" does not. The main file would match as well, hence the separate comparison.
    if (e.path() != main && n.starts_with(stem + ".") && n.ends_with(kSuffix)) copies.push_back(e.path());
  }
  std::vector<uint8_t> best_data;
  auto best = load_metadata(main, &best_data);
  // A saved game that cannot be read is never written over by a copy.
  if (!best && std::filesystem::exists(std::filesystem::symlink_status(main, ec))) return std::nullopt;
  // The saved game is the one asked for, whatever name its contents carry.
  if (best) best->filename = filename;
  if (copies.empty()) return best;
  // Only the copies read whole are merged and removed; one that cannot be read (damaged, too
  // large, or still being written by a sync program) stays as it is for a later try.
  std::vector<std::filesystem::path> merged;
  for (auto& c : copies) {
    std::vector<uint8_t> data;
    auto m = load_metadata(c, &data);
    if (!m) {
      log_warning("games service: the conflicting copy {} cannot be read, left as it is", c.string());
      continue;
    }
    merged.push_back(c);
    if (!best || m->total_time_played_seconds > best->total_time_played_seconds) {
      best = m;
      best_data = std::move(data);
    }
  }
  if (best && !merged.empty()) {
    best->filename = filename;
    // The winner is written before the copies are removed, so a failed write leaves them all on
    // disk.
    if (!store(*best, best_data)) return std::nullopt;
    for (auto& c : merged) std::filesystem::remove(c, ec);
    log_info("games service: conflicting copies of {} resolved, {} s of play kept", filename,
             best->total_time_played_seconds);
  }
  return best;
}

// Later checks override earlier ones: an empty name reports BadInputError even when nobody is
// signed in. A name with no file yet is created with empty contents, so a following read has
// something to load.
void FolderGamesService::open(const std::string& filename,
                              std::function<void(SavedGameRequestStatus, std::optional<SavedGameMetadata>)> done) {
  std::optional<SavedGameRequestStatus> fail = behaviour_.fail_requests;
  if (!signed_in_) fail = SavedGameRequestStatus::AuthenticationError;
  if (filename.empty()) fail = SavedGameRequestStatus::BadInputError;
  answer([this, filename, fail, done = std::move(done)] {
    if (fail) {
      if (done) done(*fail, std::nullopt);
      return;
    }
    auto meta = resolve_conflicts(filename);
    std::error_code ec;
    if (!meta && std::filesystem::exists(file_for(filename), ec)) {
      // A damaged file (or one a sync program is still writing) is never replaced by an empty
      // saved game: the request fails and the file stays for a later try.
      log_error("games service: {} cannot be read, left as it is", file_for(filename).string());
      if (done) done(SavedGameRequestStatus::InternalError, std::nullopt);
      return;
    }
    if (!meta) {
      SavedGameMetadata fresh;
      fresh.filename = filename;
      fresh.last_modified_unix = wall_clock_unix_seconds();
      if (!store(fresh, {})) {
        log_error("games service: cannot create {} in {}", filename, folder_.string());
        if (done) done(SavedGameRequestStatus::InternalError, std::nullopt);
        return;
      }
      meta = fresh;
    }
    // Set only on the metadata handed back; store does not write it. read and commit look at this
    // flag, so callers must pass on the metadata they got from open.
    meta->is_open = true;
    if (done) done(SavedGameRequestStatus::Success, meta);
  });
}

// The metadata is copied into the posted work, so the caller's object may go away meanwhile.
// Contents come from the file as it is when the answer runs, and copies are not merged here.
void FolderGamesService::read(const SavedGameMetadata& game,
                              std::function<void(SavedGameRequestStatus, std::vector<uint8_t>)> done) {
  std::optional<SavedGameRequestStatus> fail = behaviour_.fail_requests;
  if (!signed_in_) fail = SavedGameRequestStatus::AuthenticationError;
  if (!game.is_open) fail = SavedGameRequestStatus::BadInputError;
  answer([this, game, fail, done = std::move(done)] {
    if (fail) {
      if (done) done(*fail, {});
      return;
    }
    std::vector<uint8_t> data;
    if (!load_metadata(file_for(game.filename), &data)) {
      if (done) done(SavedGameRequestStatus::InternalError, {});
      return;
    }
    if (done) done(SavedGameRequestStatus::Success, std::move(data));
  });
}

// Replaces the whole saved game under game.filename without comparing it with what is on disk. The
// write happens when the answer runs, so success is known only from the callback.
void FolderGamesService::commit(const SavedGameMetadata& game, const std::string& description,
                                double total_time_played_seconds, std::vector<uint8_t> data,
                                std::function<void(SavedGameRequestStatus, std::optional<SavedGameMetadata>)> done) {
  std::optional<SavedGameRequestStatus> fail = behaviour_.fail_requests;
  if (!signed_in_) fail = SavedGameRequestStatus::AuthenticationError;
  if (!game.is_open) fail = SavedGameRequestStatus::BadInputError;
  answer([this, game, description, total_time_played_seconds, data = std::move(data), fail, done = std::move(done)] {
    if (fail) {
      if (done) done(*fail, std::nullopt);
      return;
    }
    SavedGameMetadata m = game;
    m.description = description;
    // NaN, infinity and negative times are stored as 0, which keeps the comparison in
    // resolve_conflicts meaningful.
    m.total_time_played_seconds = std::isfinite(total_time_played_seconds) && total_time_played_seconds > 0
                                      ? total_time_played_seconds
                                      : 0.0;
    m.last_modified_unix = wall_clock_unix_seconds();
    // The returned metadata is closed: using it for another commit gives BadInputError until the
    // game is opened again.
    m.is_open = false;
    if (!store(m, data)) {
      log_error("games service: cannot write {} in {}", m.filename, folder_.string());
      if (done) done(SavedGameRequestStatus::InternalError, std::nullopt);
      return;
    }
    if (done) done(SavedGameRequestStatus::Success, m);
  });
}

// Unreadable files are left out, and a missing folder gives an empty list because the iterator
// reports through ec.
std::vector<SavedGameMetadata> FolderGamesService::list() const {
  std::vector<SavedGameMetadata> out;
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(folder_, ec)) {
    if (!e.path().filename().string().ends_with(kSuffix)) continue;
    if (auto m = load_metadata(e.path(), nullptr)) out.push_back(*m);
  }
  // Directory order is unspecified; sorting makes the picker's first entry and its cut-off
  // repeatable.
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.filename < b.filename; });
  return out;
}

void FolderGamesService::fetch_all(std::function<void(SavedGameRequestStatus, std::vector<SavedGameMetadata>)> done) {
  std::optional<SavedGameRequestStatus> fail = behaviour_.fail_requests;
  if (!signed_in_) fail = SavedGameRequestStatus::AuthenticationError;
  answer([this, fail, done = std::move(done)] {
    if (fail) {
      if (done) done(*fail, {});
      return;
    }
    // The folder is listed when the answer runs, so commits finished during the wait are included.
    if (done) done(SavedGameRequestStatus::Success, list());
  });
}

namespace {
SavedGamePickerView* g_picker_view = nullptr;
}
void install_picker_view(SavedGamePickerView* view) { g_picker_view = view; }
SavedGamePickerView* picker_view() { return g_picker_view; }

// The scripted choice and the sign-in state are taken at the call, while the view is looked up at
// the answer. fail_requests plays no part here; a failure is chosen through the picker setting.
void FolderGamesService::show_select_ui(const std::string& title, uint32_t max_display, bool allow_create,
                                        bool allow_delete,
                                        std::function<void(SelectUIStatus, std::optional<SavedGameMetadata>)> done) {
  (void)allow_delete;
  if (debug_) log_info("games service: picker \"{}\" ({} at most)", title, max_display);
  Behaviour::Picker choice = behaviour_.picker;
  std::string wanted = behaviour_.picker_name;
  bool signed_in = signed_in_;
  answer([this, choice, wanted, signed_in, allow_create, max_display, done = std::move(done)] {
    if (!done) return;
    if (!signed_in) return done(SelectUIStatus::AuthenticationError, std::nullopt);
    std::vector<SavedGameMetadata> games = list();
    // Cut before the choice is made, so a game beyond the limit cannot be picked: with A, B and C
    // and a limit of 2, asking for C ends as UserClosedUI.
    if (games.size() > max_display) games.resize(max_display);
    // An installed view takes precedence over the scripted choice and receives the callback
    // itself.
    if (SavedGamePickerView* view = picker_view()) return view->show("", games, allow_create, done);
    switch (choice) {
      case Behaviour::Picker::close: return done(SelectUIStatus::UserClosedUI, std::nullopt);
      case Behaviour::Picker::fail: return done(SelectUIStatus::InternalError, std::nullopt);
      case Behaviour::Picker::new_game: {
        if (!allow_create) return done(SelectUIStatus::UserClosedUI, std::nullopt);
        // open refuses an empty filename, so the caller has to give this entry a name before
        // opening it.
        SavedGameMetadata fresh;  // the "new saved game" entry has no name
        return done(SelectUIStatus::SavedGameSelected, fresh);
      }
      case Behaviour::Picker::pick_first:
        if (games.empty()) return done(SelectUIStatus::UserClosedUI, std::nullopt);
        return done(SelectUIStatus::SavedGameSelected, games.front());
      case Behaviour::Picker::pick_named:
        for (auto& g : games)
          if (g.filename == wanted) return done(SelectUIStatus::SavedGameSelected, g);
        return done(SelectUIStatus::UserClosedUI, std::nullopt);
    }
  });
}

}  // namespace eng
