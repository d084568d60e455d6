// The cloud step of the game state against the games-service stand-in.
#include "state_env.h"

namespace state_test {
namespace {

using Picker = eng::FolderGamesService::Behaviour::Picker;
using Status = eng::SavedGameRequestStatus;
const std::string kName = "Save_on_Test_Phone";

// Fixture for the cloud step: it makes saved-game texts, places them in the cloud folder before
// the scene opens, and counts the game state's events while pump() lets the service answer.
class CloudFlow : public StateTest {
 protected:
  void SetUp() override {
    // The base fixture goes first because it provides `prefs`, which the next line writes to.
    StateTest::SetUp();
    prefs->set_int("tutorial_done", 1);  // the cloud step runs outside the tutorial
    prefs->flush();
  }
  // A saved game text like this game's, with the player's silver set.
  std::string save_text_with_silver(float silver) {
    // The temporary game state saves into a scratch store, so the test's own saved game stays as
    // it is. The real store must be installed again before returning, because `scratch` dies with
    // this function.
    eng::Prefs scratch;
    eng::install_prefs(&scratch);
    rh::Data_manager d;
    pack.apply(d);
    d.setCloudSaves(false);
    // Saves are written only for a state that counts as loaded, and this one never went through a
    // load.
    d.isLoad = true;
    d.Player.safeSilver = silver;
    d.SaveJson();
    eng::install_prefs(prefs.get());
    return d.json;
  }
  // Writes a copy of this device's saved game elsewhere and moves it into the cloud folder,
  // under its own name or (with a conflict tag) beside it, as a sync program leaves copies.
  void seed(const std::string& conflict_tag, double played, const std::string& text) {
    fs::remove_all(dir / "elsewhere");
    eng::FolderGamesService other(dir / "elsewhere");
    other.activate();
    other.authenticate(nullptr);
    pump();
    // The callback borrows `other`, `played` and `text` by reference; that holds because the
    // pump() below runs it before they go out of scope.
    other.open(kName, [&](Status, std::optional<eng::SavedGameMetadata> m) {
      other.commit(*m, "seed", played, std::vector<uint8_t>(text.begin(), text.end()), nullptr);
    });
    pump();
    fs::create_directories(dir / "cloud");
    fs::path made = other.file_for(kName);
    std::string name = made.filename().string();
    // Cuts the five characters of ".save" and puts the tag before them: X.save becomes
    // X.sync-conflict-1.save.
    if (!conflict_tag.empty()) name = name.substr(0, name.size() - 5) + "." + conflict_tag + ".save";
    fs::rename(made, dir / "cloud" / name);
  }
  struct Flags {
    int auth = 0, cloud_done = 0, load_done = 0;
  };
  // The handlers keep a reference to `f`, so no event may be raised through these connections once
  // `f` is gone.
  void watch(Flags& f) {
    conns.emplace_back(dm().onGPAuth.connect([&f] { ++f.auth; }));
    conns.emplace_back(dm().onGPLoadedData.connect([&f] { ++f.cloud_done; }));
    conns.emplace_back(dm().onLoadDone.connect([&f] { ++f.load_done; }));
  }
  std::vector<eng::ScopedConnection> conns;
};

TEST_F(CloudFlow, NewGameInThePickerThenEverySaveIsMirrored) {
  open("Splash");  // local load, then sign-in and the picker (which closes: a new game)
  Flags f;
  watch(f);
  pump();
  EXPECT_EQ(f.auth, 1);
  EXPECT_EQ(f.cloud_done, 1);
  EXPECT_TRUE(dm().isAuthTry());
  EXPECT_TRUE(dm().isCloudLoadTry());
  EXPECT_TRUE(dm().Player.isCloudLoad);
  EXPECT_EQ(dm().Player.Accaunt, "local-player");

  dm().Player.addReward(40, 0, 0);
  dm().SaveJson();
  pump();
  std::string read;
  rh::GPGSManager::ReadSaveData(kName, [&](Status s, std::vector<uint8_t> b) {
    EXPECT_EQ(s, Status::Success);
    read.assign(b.begin(), b.end());
  });
  pump();
  // Were the read callback never run, `read` would stay empty and this comparison would fail too.
  EXPECT_EQ(read, prefs->get_string("Save"));
}

TEST_F(CloudFlow, PickedGameWithTheLongestPlayTimeReplacesTheLocalOne) {
  const std::string mine = save_text_with_silver(200), theirs = save_text_with_silver(500);
  seed("", 10, mine);
  // The copy with the conflict tag has 9999 against 10 of play time, so its 500 silver must win
  // although the picker names the plain save.
  seed("sync-conflict-1", 9999, theirs);

  service->behaviour().picker = Picker::pick_named;
  service->behaviour().picker_name = kName;
  open("Splash");
  Flags f;
  // Connected after the local load, so the single load counted below is that of the picked game.
  watch(f);
  pump();
  EXPECT_FLOAT_EQ(dm().Player.safeSilver, 500);
  EXPECT_TRUE(dm().Player.isCloudLoad);
  EXPECT_EQ(f.cloud_done, 1);
  EXPECT_EQ(f.load_done, 1);
  EXPECT_TRUE(dm().isLoad);
}

TEST_F(CloudFlow, RefusedOrFailingServiceLeavesTheLocalGame) {
  struct Case {
    const char* name;
    eng::SignInStatus sign_in;
    std::optional<Status> fail;
  };
  // The first case stops at the sign-in; the second signs in and then has its requests answered
  // with an error.
  for (const Case& c : {Case{"refused", eng::SignInStatus::Canceled, std::nullopt},
                        Case{"failing", eng::SignInStatus::Success, Status::InternalError}}) {
    SCOPED_TRACE(c.name);
    restart();
    service->behaviour().sign_in = c.sign_in;
    service->behaviour().fail_requests = c.fail;
    service->behaviour().picker = Picker::pick_named;
    service->behaviour().picker_name = kName;
    open("Splash");
    Flags f;
    watch(f);
    // Read after the local load and before pump() lets the cloud step run, so it is the value that
    // must survive.
    const float silver = dm().Player.safeSilver;
    pump();
    EXPECT_EQ(f.auth, 1);
    EXPECT_EQ(f.cloud_done, 1) << "the waiting screens learn that the step is over";
    EXPECT_FLOAT_EQ(dm().Player.safeSilver, silver);
    EXPECT_TRUE(dm().isLoad);
    // `f` ends with this round, so its connections are dropped before the next restart.
    conns.clear();
  }
}

TEST_F(CloudFlow, CloudTextThatIsNotASavedGameLeavesTheLocalGameUntouched) {
  seed("", 10, "this is not json {");
  service->behaviour().picker = Picker::pick_named;
  service->behaviour().picker_name = kName;
  open("Splash");
  // On top of the starting 100 this makes the 111 expected below, a figure that neither a fresh
  // game nor the cloud text would give.
  dm().Player.addReward(11, 0, 0);
  Flags f;
  watch(f);
  eng::LogCapture log;
  pump();
  EXPECT_TRUE(log.contains("облачное сохранение не читается"));
  EXPECT_EQ(f.cloud_done, 1);
  EXPECT_EQ(f.load_done, 0);
  EXPECT_FLOAT_EQ(dm().Player.safeSilver, 111);
  EXPECT_TRUE(dm().isLoad) << "later saves still write";
  // Removed first, so that finding the key again proves a new write.
  prefs->erase("Save");
  dm().SaveJson();
  EXPECT_TRUE(prefs->has("Save"));
}

TEST_F(CloudFlow, TutorialDefersTheCloudStepToItsEnd) {
  // Undoes the fixture's setting before the scene opens, since the tutorial state decides whether
  // the sign-in starts.
  prefs->set_int("tutorial_done", 0);
  open("Splash");
  Flags f;
  watch(f);
  pump();
  EXPECT_EQ(f.auth, 0);
  EXPECT_TRUE(dm().isCloudLoadTry()) << "the step counts as over for now";
  dm().setTutorialState(false);
  pump();
  EXPECT_EQ(f.auth, 1);
}

}  // namespace
}  // namespace state_test
