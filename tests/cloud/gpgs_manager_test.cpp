/*
 * Runs the cloud save manager against a games service that keeps saved games as files in a scratch
 * folder, with a hand-moved clock and a fixed device model. Requests go from the manager's static
 * functions to the installed service, and their answers come back through the main thread queue,
 * so a test makes a request, pumps the queue and then looks at what the callbacks stored, at the
 * files or at the log. The manager's state is static and shared between tests, which is why the
 * fixture resets it on both sides of each one. Later tests put damaged or conflicting files
 * straight into the folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/outside_file.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/platform/device_info.h"
#include "engine/services/games_service.h"
#include "game/GPGS/GPGSManager.h"

namespace {

namespace fs = std::filesystem;
using rh::GPGSManager;
using Status = eng::SavedGameRequestStatus;

// One request can need several trips through the queue, for instance an open whose callback asks
// for a commit. Draining repeatedly lets work queued by one pass finish in a later one.
void pump(int frames = 6) {
  for (int i = 0; i < frames; ++i) eng::main_thread().drain();
}

// The two iterators cannot convert to bytes, so the braces choose the range constructor and the
// vector holds the characters of the text.
std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Fixture for one cloud folder and one service. The process id and test name in the folder's path
// keep tests that run at the same time apart, and clearing it in SetUp removes what an interrupted
// run left.
class Cloud : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("railhaul-cloud-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    service = std::make_unique<eng::FolderGamesService>(folder);
    eng::install_games_service(service.get());
    GPGSManager::ResetForTests();
    // The manager reads its time from the fixture's member, so a test moves time by adding to
    // `now` and played spans come out exact without waiting.
    GPGSManager::clock = [this] { return now; };
    eng::device::Overrides o;
    // The two spaces matter: each becomes its own underscore in the default save name, while the
    // description keeps the model as it is.
    o.model = "Pixel  Fold";
    eng::device::set_overrides(o);
  }
  void TearDown() override {
    // Callbacks still queued are run while the service is installed, so they do not spill into the
    // next test. The service is then uninstalled before the fixture destroys it, since the
    // installed pointer does not own it.
    pump();
    eng::install_games_service(nullptr);
    eng::device::set_overrides({});
    GPGSManager::ResetForTests();
    fs::remove_all(folder);
  }
  void sign_in() {
    GPGSManager::Initialize(false);
    GPGSManager::Auth(nullptr, "");
    pump();
    ASSERT_TRUE(GPGSManager::IsAuthenticated());
  }
  // Stores a saved game with `played` seconds straight into the folder.
  void seed_saved_game(const std::string& name, double played, const std::string& text) {
    // A second service on the same folder stands in for an earlier session: the file appears
    // without passing through the manager, whose own state and commit times stay untouched. It has
    // to be activated and signed in before it can open anything.
    eng::FolderGamesService other(folder);
    other.activate();
    other.authenticate(nullptr);
    pump();
    other.open(name, [&](Status, std::optional<eng::SavedGameMetadata> m) {
      other.commit(*m, "seed", played, bytes(text), nullptr);
    });
    pump();
  }
  double played_of(const std::string& name) {
    // Stays -1 when the open fails or gives no metadata, which no real play time can be, so tests
    // can also check for a refused open. Opening goes to the service directly and, as with other
    // opens, merges conflict copies.
    double out = -1;
    service->open(name, [&](Status s, std::optional<eng::SavedGameMetadata> m) {
      if (s == Status::Success && m) out = m->total_time_played_seconds;
    });
    pump();
    return out;
  }

  fs::path folder;
  std::unique_ptr<eng::FolderGamesService> service;
  double now = 1000.0;
};

TEST_F(Cloud, NamesComeFromTheDeviceModel) {
  GPGSManager::Initialize(false);
  EXPECT_EQ(GPGSManager::DEFAULT_SAVE_NAME, "Save_on_Pixel__Fold");
  EXPECT_EQ(GPGSManager::Description(), "Saved game at Pixel  Fold");
  EXPECT_EQ(GPGSManager::savesUI.MaxDisplayCount, 3u);
  // A model with a slash still names a file inside the folder.
  EXPECT_EQ(service->file_for("Save_on_../../x").parent_path(), folder);
}

TEST_F(Cloud, SignInReportsTheAccountAndTheState) {
  std::vector<bool> states;
  // Connected before the first sign-in so that no change is missed. The scoped connection drops
  // the handler, which refers to a local vector, when the test ends.
  eng::ScopedConnection c = GPGSManager::onStatusChange.connect([&](bool s) { states.push_back(s); });
  GPGSManager::Initialize(false);
  bool success = false, same = false;
  GPGSManager::Auth([&](bool s, bool a) { success = s, same = a; }, "");
  pump();
  EXPECT_TRUE(success);
  EXPECT_TRUE(same) << "an empty stored account counts as the same one";
  EXPECT_EQ(GPGSManager::UserId, "local-player");
  // A different stored account is still a successful sign-in; only the second flag tells the
  // caller that the player changed. That is why the states end as true, true, false: the third
  // attempt is the cancelled one.
  GPGSManager::Auth([&](bool s, bool a) { success = s, same = a; }, "someone-else");
  pump();
  EXPECT_FALSE(same);
  service->behaviour().sign_in = eng::SignInStatus::Canceled;
  GPGSManager::Auth([&](bool s, bool) { success = s; }, "");
  pump();
  EXPECT_FALSE(success);
  EXPECT_EQ(states, (std::vector<bool>{true, true, false}));
}

TEST_F(Cloud, PlayedTimeAddsTheSpanSinceTheLastCommitRequest) {
  seed_saved_game("Save_on_Pixel__Fold", 3600, "old");
  sign_in();
  // The span began at the sign-in, with the clock at 1000. Moving it to 1120 makes the commit add
  // 120 to the stored 3600, giving 3720, and the next commit 30 seconds later gives 3750.
  now += 120;
  GPGSManager::WriteSaveData(bytes("{\"a\":1}"));
  pump();
  EXPECT_DOUBLE_EQ(played_of("Save_on_Pixel__Fold"), 3720);
  now += 30;
  GPGSManager::WriteSaveData(bytes("{\"a\":2}"));
  pump();
  EXPECT_DOUBLE_EQ(played_of("Save_on_Pixel__Fold"), 3750) << "the second commit adds only its own span";
  // Initialising again keeps what was played and not yet committed.
  now += 40;
  // Must not restart the span: 40 seconds before this call and 10 after it both count, so 3750
  // becomes 3800. A restart here would lose the 40 and give 3760.
  GPGSManager::Initialize(false);
  now += 10;
  GPGSManager::WriteSaveData(bytes("{\"a\":3}"));
  pump();
  EXPECT_DOUBLE_EQ(played_of("Save_on_Pixel__Fold"), 3800);
}

TEST_F(Cloud, CommitThenReadBackAndResolveConflictsByPlayTime) {
  sign_in();
  GPGSManager::WriteSaveData(bytes("{\"mine\":true}"));
  pump();
  // A sync program left a longer-played copy beside ours.
  {
    // The rival is made in a folder of its own because it has the same name as ours and would
    // otherwise overwrite it. Only the file is then moved beside ours under a conflict name; the
    // name written inside it stays the same.
    eng::FolderGamesService other(folder / "elsewhere");
    other.activate();
    other.authenticate(nullptr);
    pump();
    other.open("Save_on_Pixel__Fold", [&](Status, std::optional<eng::SavedGameMetadata> m) {
      other.commit(*m, "other machine", 99999, bytes("{\"theirs\":true}"), nullptr);
    });
    pump();
    fs::rename(other.file_for("Save_on_Pixel__Fold"), folder / "Save_on_Pixel__Fold.sync-conflict-1.save");
  }
  std::string read;
  Status status = Status::InternalError;
  // Reading opens the saved game first, and the open settles the conflict. Our copy was committed
  // without the clock moving, so the 99999 seconds of the other one win, its data is returned and
  // the extra file is removed.
  GPGSManager::ReadSaveData("Save_on_Pixel__Fold", [&](Status s, std::vector<uint8_t> b) {
    status = s;
    read.assign(b.begin(), b.end());
  });
  pump();
  EXPECT_EQ(status, Status::Success);
  EXPECT_EQ(read, "{\"theirs\":true}");
  EXPECT_FALSE(fs::exists(folder / "Save_on_Pixel__Fold.sync-conflict-1.save"));
  ASSERT_TRUE(GPGSManager::currentMetadata);
  EXPECT_EQ(GPGSManager::currentMetadata->filename, "Save_on_Pixel__Fold");
}

TEST_F(Cloud, EveryRequestIsAnsweredWhenSignedOutOrFailing) {
  GPGSManager::Initialize(false);
  std::vector<Status> answers;
  GPGSManager::ShowSavesUI([&](Status s, std::vector<uint8_t>) { answers.push_back(s); }, nullptr, true);
  GPGSManager::ReadSaveData("x", [&](Status s, std::vector<uint8_t>) { answers.push_back(s); });
  GPGSManager::OpenSaveData("x", [&](Status s, std::optional<eng::SavedGameMetadata>) { answers.push_back(s); });
  GPGSManager::GetSavesList([&](Status s, std::vector<eng::SavedGameMetadata>) { answers.push_back(s); });
  // Checked before any pump: without a sign-in the four requests call back inside the call itself.
  // A caller must therefore be ready for its callback to run before the request function returns.
  EXPECT_EQ(answers, std::vector<Status>(4, Status::AuthenticationError)) << "answered at once";

  sign_in();
  answers.clear();
  service->behaviour().fail_requests = Status::TimeoutError;
  GPGSManager::ReadSaveData("x", [&](Status s, std::vector<uint8_t> b) {
    answers.push_back(s);
    EXPECT_TRUE(b.empty());
  });
  pump();
  EXPECT_EQ(answers, std::vector<Status>{Status::TimeoutError});
  // A write takes no callback, so its outcome can only be seen in the log and in the folder.
  eng::LogCapture log;
  GPGSManager::WriteSaveData(bytes("x"));
  pump();
  EXPECT_TRUE(log.contains("GPGS: Cloud data write status: Save_on_Pixel__Fold TimeoutError"));
  EXPECT_FALSE(fs::exists(service->file_for("Save_on_Pixel__Fold"))) << "a failed open writes nothing";

  // The capture is emptied so that lines from the failed write above cannot satisfy or spoil the
  // checks on the empty one.
  log.clear();
  GPGSManager::WriteSaveData({});
  pump();
  EXPECT_TRUE(log.contains("write status: start"));
  EXPECT_FALSE(log.contains("write status: onAuth")) << "an empty write stops after its first line";
}

TEST_F(Cloud, PickerAnswers) {
  sign_in();
  // One list collects both the picker's callbacks and the status signal, so the comparisons below
  // check their order and also that nothing else was called.
  std::vector<std::string> order;
  eng::ScopedConnection c = GPGSManager::onStatusChange.connect([&](bool s) { order.push_back(s ? "on" : "off"); });
  auto on_read = [&](Status, std::vector<uint8_t>) { order.push_back("read"); };
  auto on_create = [&] { order.push_back("create"); };

  // The start-up picker closed without a choice: create, then signed out.
  service->behaviour().picker = eng::FolderGamesService::Behaviour::Picker::close;
  GPGSManager::ShowSavesUI(on_read, on_create, true);
  EXPECT_TRUE(GPGSManager::SavesUIOpened());
  std::vector<Status> second;
  // The first picker is still open because the queue has not been pumped. The second request is
  // turned away at once with an error and leaves the first one to finish normally.
  GPGSManager::ShowSavesUI([&](Status s, std::vector<uint8_t>) { second.push_back(s); }, nullptr, true);
  EXPECT_EQ(second, std::vector<Status>{Status::AuthenticationError}) << "one picker at a time";
  pump();
  EXPECT_EQ(order, (std::vector<std::string>{"create", "off"}));
  EXPECT_EQ(GPGSManager::UserId, "logOut");
  EXPECT_FALSE(GPGSManager::SavesUIOpened());

  // The settings picker closed: create, then this device's saved game is opened (and made).
  order.clear();
  // With false, closing the picker does not sign the player out: no "off" is recorded. The file
  // made here is also what the last step picks, so the steps cannot be reordered freely.
  GPGSManager::ShowSavesUI(on_read, on_create, false);
  pump();
  EXPECT_EQ(order, std::vector<std::string>{"create"});
  EXPECT_TRUE(fs::exists(service->file_for("Save_on_Pixel__Fold")));

  // The new-saved-game entry: create only.
  order.clear();
  service->behaviour().picker = eng::FolderGamesService::Behaviour::Picker::new_game;
  GPGSManager::ShowSavesUI(on_read, on_create, false);
  pump();
  EXPECT_EQ(order, std::vector<std::string>{"create"});

  // Picking a saved game reads it.
  order.clear();
  service->behaviour().picker = eng::FolderGamesService::Behaviour::Picker::pick_first;
  GPGSManager::ShowSavesUI(on_read, on_create, false);
  pump();
  EXPECT_EQ(order, std::vector<std::string>{"read"});
}

// Files in the cloud folder come from whatever syncs it: members of the wrong kind or out of
// range must neither throw nor be taken as they stand.
TEST_F(Cloud, HostileSavedGameFilesAreRefusedNotThrown) {
  sign_in();
  const std::string good_data = "eyJhIjoxfQ==";  // {"a":1}
  struct Case {
    const char* name;
    std::string body;
    // Only damage to the data itself makes a file unreadable. A wrong kind in the other members,
    // or a time too large to hold, is tolerated, and a file whose inner name differs is still
    // reached by its file name.
    bool readable;  // its data can still be taken
  } cases[] = {
      {"name_kind", R"({"name": 5, "description": "x", "played_seconds": 1, "modified": 0, "data": ")" + good_data + "\"}", true},
      {"desc_kind", R"({"name": "desc_kind", "description": [1], "played_seconds": 1, "modified": 0, "data": ")" + good_data + "\"}", true},
      {"played_kind", R"({"name": "played_kind", "description": "", "played_seconds": "lots", "modified": 0, "data": ")" + good_data + "\"}", true},
      {"modified_kind", R"({"name": "modified_kind", "description": "", "played_seconds": 1, "modified": {}, "data": ")" + good_data + "\"}", true},
      {"modified_huge", R"({"name": "modified_huge", "description": "", "played_seconds": 1, "modified": 1e300, "data": ")" + good_data + "\"}", true},
      {"renamed", R"({"name": "someone_else", "description": "", "played_seconds": 1, "modified": 0, "data": ")" + good_data + "\"}", true},
      {"data_kind", R"({"name": "data_kind", "description": "", "played_seconds": 1, "modified": 0, "data": 42})", false},
      {"data_damaged", R"({"name": "data_damaged", "description": "", "played_seconds": 1, "modified": 0, "data": "@@@"})", false},
  };
  // Nothing has been stored yet, so the folder may not exist, and the streams below would fail
  // without a word.
  fs::create_directories(folder);
  for (const auto& c : cases) std::ofstream(service->file_for(c.name), std::ios::binary) << c.body;

  std::vector<eng::SavedGameMetadata> listed;
  // The pump is inside the guarded block because the files may be parsed while the queue is
  // drained, not only during the call.
  ASSERT_NO_THROW({
    GPGSManager::GetSavesList([&](Status, std::vector<eng::SavedGameMetadata> l) { listed = std::move(l); });
    pump();
  });
  EXPECT_EQ(listed.size(), std::size(cases)) << "every description is listed";
  for (const auto& m : listed) EXPECT_GE(m.last_modified_unix, 0) << m.filename;

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Status status = Status::Success;
    std::vector<uint8_t> data;
    // Told apart from the status, which starts as Success: a request that was never answered would
    // otherwise look like a good one.
    bool answered = false;
    ASSERT_NO_THROW({
      GPGSManager::ReadSaveData(c.name, [&](Status s, std::vector<uint8_t> b) {
        answered = true;
        status = s;
        data = std::move(b);
      });
      pump();
    });
    ASSERT_TRUE(answered);
    if (c.readable) {
      EXPECT_EQ(status, Status::Success);
      EXPECT_EQ(std::string(data.begin(), data.end()), "{\"a\":1}");
    } else {
      // Refused, and the file is left for a later try rather than replaced by an empty game.
      EXPECT_NE(status, Status::Success);
      std::ifstream in(service->file_for(c.name), std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.body);
    }
  }
}

}  // namespace

namespace {

std::string file_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(Cloud, OnlyConflictCopiesReadWholeAreMergedAndRemoved) {
  sign_in();
  const std::string name = "Save_on_Pixel__Fold";
  seed_saved_game(name, 10, "{\"mine\":true}");
  seed_saved_game("helper", 50, "{\"theirs\":true}");
  // The helper game is made only to get the bytes of a well-formed file. It is deleted afterwards
  // so that these bytes exist in the folder only as the conflict copies made from them.
  const std::string good_copy = file_text(service->file_for("helper"));
  fs::remove(service->file_for("helper"));
  // What a sync program may leave: a good copy, one half written, one still a pipe it holds,
  // and one past the size limit. Only the good one may go.
  struct Copy {
    const char* suffix;
    // Makes the copy at the given path. The oversized one is created empty and then stretched to
    // one byte past the limit, so it tests the limit itself without its content being written out.
    std::function<void(const fs::path&)> make;
    bool stays;
  } copies[] = {
      {".sync-1.save", [&](const fs::path& f) { std::ofstream(f, std::ios::binary) << good_copy; }, false},
      {".sync-2.save", [&](const fs::path& f) { std::ofstream(f, std::ios::binary) << good_copy.substr(0, 40); }, true},
      {".sync-3.save", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, true},
      {".sync-4.save", [](const fs::path& f) { fs::resize_file((std::ofstream(f), f), eng::outside::kMaxCloudBytes + 1); },
       true},
  };
  std::map<std::string, std::string> before;
  for (const auto& c : copies) {
    fs::path f = folder / (name + c.suffix);
    c.make(f);
    // Opening a pipe for reading would block with no writer at the other end, so only regular
    // files are remembered for the comparison.
    if (fs::is_regular_file(f)) before[c.suffix] = file_text(f);
  }
  eng::LogCapture log;
  // This open does the merge. Ours has 10 seconds and the good copy 50, so 50 is the answer; the
  // other three are skipped, each with one log line.
  EXPECT_DOUBLE_EQ(played_of(name), 50) << "the longest played of the readable copies";
  for (const auto& c : copies) {
    SCOPED_TRACE(c.suffix);
    fs::path f = folder / (name + c.suffix);
    EXPECT_EQ(fs::exists(fs::symlink_status(f)), c.stays);
    if (c.stays && before.count(c.suffix)) {
      EXPECT_EQ(file_text(f), before[c.suffix]) << "left byte for byte";
    }
  }
  EXPECT_EQ(log.count("cannot be read, left as it is"), 3);
}

TEST_F(Cloud, ASavedGameThatCannotBeReadIsNotReplacedByACopy) {
  sign_in();
  const std::string name = "Save_on_Pixel__Fold";
  seed_saved_game(name, 80, "{\"theirs\":true}");
  // The only good copy, with 80 seconds, now has a conflict name, and the main file is cut off in
  // the middle. Taking the copy would overwrite a file that might still be completed, so the open
  // fails and both files stay.
  fs::rename(service->file_for(name), folder / (name + ".sync-1.save"));
  std::ofstream(service->file_for(name), std::ios::binary) << "{\"name\": \"half";
  EXPECT_DOUBLE_EQ(played_of(name), -1) << "opening fails";
  EXPECT_EQ(file_text(service->file_for(name)), "{\"name\": \"half");
  EXPECT_TRUE(fs::exists(folder / (name + ".sync-1.save")));
}

TEST_F(Cloud, ASavedGameOfManyMembersIsReadByItsMembers) {
  // Read in time linear in the text (the benchmark measures it); here: the right members win.
  sign_in();
  fs::create_directories(folder);
  std::string text = "{";
  for (int i = 0; i < 100000; ++i) text += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  // The members that matter come after 100,000 others, and the play time is given twice, as 1 and
  // then 7, so a reader that stops at the first match would answer 1.
  text += R"("name":"big","played_seconds":1,"data":"e30=","played_seconds":7})";
  std::ofstream(service->file_for("big"), std::ios::binary) << text;
  EXPECT_DOUBLE_EQ(played_of("big"), 7) << "of a member named twice the last counts";
}

TEST(CloudFolder, ARelativeFolderIsTakenFromTheDataFolder) {
  const fs::path data = fs::temp_directory_path() / ("railhaul-cloud-dir-" + std::to_string(::getpid()));
  eng::Prefs settings;
  settings.set_string("cloud_dir", "synced/cloud");
  eng::install_prefs(&settings);
  const fs::path old_data = eng::paths::data_dir();
  eng::paths::set_data_dir(data);
  // With no service installed, the next request for one falls back to a folder service set up from
  // the preferences. The preferences and the data folder must therefore be in place before that
  // call.
  eng::install_games_service(nullptr);
  auto* folder_service = dynamic_cast<eng::FolderGamesService*>(&eng::games_service());
  ASSERT_NE(folder_service, nullptr);
  EXPECT_EQ(folder_service->folder(), data / "synced/cloud");
  // Both settings are global, and the preferences object is local to this test, so they are put
  // back before it goes out of scope.
  eng::paths::set_data_dir(old_data);
  eng::install_prefs(nullptr);
}

}  // namespace
