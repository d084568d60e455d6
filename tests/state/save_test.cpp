// The saved game: first start, a restart of the process, the check text, the merge by position
// and the checks made while merging.
#include "state_env.h"

namespace state_test {
namespace {

TEST_F(StateTest, FirstStartWritesBothKeysInOneFile) {
  open("Splash");
  ASSERT_NE(rh::Data_manager::Instance, nullptr);
  EXPECT_TRUE(dm().isLoad);
  EXPECT_FLOAT_EQ(dm().Player.safeSilver, 100) << "a new game starts from the design player";
  dm().SaveJson();

  // A second store on the same path reads the file itself, so the checks hold for the disk and not
  // just for `prefs` in memory.
  eng::Prefs disk(prefs_path());
  ASSERT_TRUE(disk.has("Save"));
  ASSERT_TRUE(disk.has("Save2"));
  EXPECT_EQ(disk.get_string("Save2"), dm().checkText(disk.get_string("Save")));
  auto j = eng::saved::parse(disk.get_string("Save"));
  ASSERT_TRUE(j && j->is_object());
  std::vector<std::string> keys;
  for (auto& [k, v] : j->items()) keys.push_back(k);
  // Comparing vectors makes the order of the keys count as well as their names: a key that is
  // added, dropped or moved fails here.
  std::vector<std::string> expected{"isLoad",   "transferDataString", "TrainString", "Player",       "Cargos",
                                    "Details",  "Employers",          "Crew",        "Perks",        "Events_drive",
                                    "Events_stantion", "Minigames",   "Missions",    "Stantions",    "Regions",
                                    "Trains",   "TrainCars",          "Dialogs",     "Table",        "onBankUpdate",
                                    "onTrainAvaibleUpdate"};
  EXPECT_EQ(keys, expected);
}

TEST_F(StateTest, NoSaveBeforeTheFirstLoad) {
  // Built directly, outside a scene, so no load has run on it; SaveJson() then has to leave the
  // stored settings alone.
  rh::Data_manager d;
  d.SaveJson();
  EXPECT_FALSE(prefs->has("Save"));
  EXPECT_FALSE(prefs->has("Save2"));
}

TEST_F(StateTest, StateSurvivesARestartOfTheProcess) {
  open("Splash");
  // Added to the pack's 100 silver, 5 gold and 2 blueprints, this gives the 350, 17 and 9 expected
  // after the restart.
  dm().Player.addReward(250, 12, 7);
  dm().Stantions[4].progress = 33;
  dm().Regions[1].progress = 21;
  dm().Regions[2].isActive = true;
  dm().Trains[1].engineLevel = 2;
  dm().Trains[1].isOpen = true;
  dm().Employers[1].reputation = 40;
  dm().Player.engine.CurrentTemperature = 77;
  td().isDefault = false;
  td().id_train = 1;
  td().scene = "Map";
  rh::TrainCar_cargo_settings car;
  // Car kind 1 and cargo 2 lie within the pack's two car kinds and three cargos. Ids outside those
  // ranges are dropped on loading, and the comparison with `car` would fail.
  car.trainCar_id_data = 1;
  car.cargo.push_back({2, {1, 2, 0}, {}});
  td().TrainCars = {car};
  dm().SaveJson();

  restart();
  open("Splash");
  EXPECT_FLOAT_EQ(dm().Player.safeSilver, 350);
  EXPECT_FLOAT_EQ(dm().Player.safeGold, 17);
  EXPECT_EQ(int(dm().Player.safeBlueprint), 9);
  EXPECT_FLOAT_EQ(dm().Stantions[4].progress, 33);
  EXPECT_FLOAT_EQ(dm().Regions[1].progress, 21);
  EXPECT_TRUE(dm().Regions[2].isActive);
  EXPECT_EQ(dm().Trains[1].engineLevel, 2);
  EXPECT_TRUE(dm().Trains[1].isOpen);
  EXPECT_FLOAT_EQ(dm().Employers[1].reputation, 40);
  EXPECT_FLOAT_EQ(dm().Player.engine.CurrentTemperature, 77);
  EXPECT_EQ(td().id_train, 1);
  EXPECT_EQ(td().scene, "Map");
  ASSERT_EQ(td().TrainCars.size(), 1u);
  EXPECT_EQ(td().TrainCars[0], car);
  EXPECT_FLOAT_EQ(td().engine.CurrentTemperature, 77) << "the record carries the player's part state";
}

TEST_F(StateTest, HandEditedSaveStartsANewGameAndEndsTheTutorial) {
  open("Splash");
  dm().Player.addReward(1000, 0, 0);
  dm().SaveJson();
  std::string text = prefs->get_string("Save");
  auto at = text.find("1100");
  ASSERT_NE(at, std::string::npos);
  // 1100 turns into 9100 with the old check text kept. That mismatch stores tutorial_done as 1,
  // whereas a missing check text, tested next, leaves it at 0.
  text[at] = '9';
  prefs->set_string("Save", text);
  prefs->flush();

  restart();
  eng::LogCapture log;
  open("Splash");
  EXPECT_TRUE(log.contains("Читерить не хорошо: "));
  EXPECT_EQ(prefs->get_int("tutorial_done", 0), 1);
  EXPECT_EQ(eng::Prefs(prefs_path()).get_int("tutorial_done", 0), 1) << "stored on disk";
  EXPECT_FLOAT_EQ(dm().Player.safeSilver, 100) << "new game";
  EXPECT_TRUE(dm().isTutorial()) << "this run keeps the tutorial flag it read";
}

TEST_F(StateTest, SaveWithoutItsCheckTextIsRefusedWithoutEndingTheTutorial) {
  open("Splash");
  dm().Player.addReward(1000, 0, 0);
  dm().SaveJson();
  prefs->erase("Save2");
  prefs->flush();

  restart();
  eng::LogCapture log;
  open("Splash");
  EXPECT_FALSE(log.contains("Читерить"));
  EXPECT_EQ(prefs->get_int("tutorial_done", 0), 0);
  EXPECT_FLOAT_EQ(dm().Player.safeSilver, 100);
}

// Writes a saved game built from `edit` over a fresh save, with a valid check text.
class MergeTest : public StateTest {
 protected:
  template <class F>
  void store_edited_save(F&& edit) {
    // Leaves the game closed: the caller opens a scene to run the merge. The check text has to be
    // made before restart(), which clears the Instance that dm() goes through.
    open("Splash");
    dm().SaveJson();
    auto j = *eng::saved::parse(prefs->get_string("Save"));
    edit(j);
    std::string text = j.dump();
    prefs->set_string("Save", text);
    prefs->set_string("Save2", dm().checkText(text));
    prefs->flush();
    restart();
  }
};

TEST_F(MergeTest, ShorterSavedListKeepsTheExtraDesignRecords) {
  pack.Stantions[5].progress = 9;  // scene value of a station the old save does not know
  store_edited_save([](eng::Json& j) {
    auto& st = j["Stantions"];
    // Records 0 to 3 stay in the save. Stations 4 and 5 then have no saved partner and keep the
    // pack's 0 and 9.
    st.erase(st.begin() + 4, st.end());
    st[3]["progress"] = 44.0;
  });
  open("Splash");
  EXPECT_FLOAT_EQ(dm().Stantions[3].progress, 44);
  EXPECT_FLOAT_EQ(dm().Stantions[4].progress, 0);
  EXPECT_FLOAT_EQ(dm().Stantions[5].progress, 9);
}

TEST_F(MergeTest, LongerSavedListIgnoresTheSurplus) {
  store_edited_save([](eng::Json& j) {
    // The save now has eight regions and four trains against the pack's seven and three. The merge
    // goes by position up to the pack's length, so region 6 still takes 12 and the extra records
    // go nowhere.
    eng::Json extra = j["Regions"][0];
    extra["progress"] = 50.0;
    j["Regions"].push_back(extra);
    j["Regions"][6]["progress"] = 12.0;
    j["Trains"].push_back(j["Trains"][0]);
  });
  open("Splash");
  EXPECT_EQ(dm().Regions.size(), 7u);
  EXPECT_FLOAT_EQ(dm().Regions[6].progress, 12);
  EXPECT_EQ(dm().Trains.size(), 3u);
}

TEST_F(MergeTest, OutOfRangeValuesAreClampedOrDroppedWithALogLine) {
  store_edited_save([](eng::Json& j) {
    j["Stantions"][0]["progress"] = 1e9;
    j["Stantions"][1]["progress"] = -5.0;
    j["Regions"][0]["progress"] = 1e9;
    // Levels are limited to what the pack has: three engine levels make 2 the highest, so 99
    // becomes 2, and the fuel level of -3 becomes 0.
    j["Trains"][0]["engineLevel"] = 99;
    j["Trains"][0]["fuelLevel"] = -3;
    j["Player"]["id_data"] = 42;
    j["Player"]["silver"] = "lots";  // wrong kind: the design value stays
    j["Player"]["SandBusterCount"] = -7;
    auto t = *eng::saved::parse(j["transferDataString"].get<std::string>());
    t["id_train"] = 17;
    rh::TrainCar_cargo_settings good, bad_kind;
    good.trainCar_id_data = 1;
    // Cargo 0 exists and 9 doesn't, so the good car keeps one of its two pieces. Car kind 5 is
    // past the pack's two kinds, and that whole car goes.
    good.cargo = {{0, {}, {}}, {9, {}, {}}};
    bad_kind.trainCar_id_data = 5;
    t["TrainCars"] = eng::Json::array({eng::saved::to_json(good), eng::saved::to_json(bad_kind)});
    // Station 3 exists and 60 doesn't, yet the expected result is an empty list: one unknown
    // station discards the whole route.
    t["generator_settings"]["Stantions"] = eng::Json::array({eng::Json::object({{"id_data", 3}}),
                                                             eng::Json::object({{"id_data", 60}})});
    t["Mission_Data"]["employer"] = 8;
    j["transferDataString"] = t.dump();
  });
  eng::LogCapture log;
  open("Splash");
  const float station_cap = dm().Table.maxStantionProgress;
  EXPECT_FLOAT_EQ(dm().Stantions[0].progress, station_cap);
  EXPECT_FLOAT_EQ(dm().Stantions[1].progress, 0);
  EXPECT_FLOAT_EQ(dm().Regions[0].progress, dm().Table.maxRegionProgress);
  EXPECT_EQ(dm().Trains[0].engineLevel, 2);
  EXPECT_EQ(dm().Trains[0].fuelLevel, 0);
  EXPECT_EQ(dm().Player.id_data, -1);
  EXPECT_EQ(dm().Player.SandBusterCount, 0);
  EXPECT_FLOAT_EQ(dm().Player.safeSilver, 100) << "the new player's value";
  EXPECT_EQ(td().id_train, 0);
  ASSERT_EQ(td().TrainCars.size(), 1u);
  ASSERT_EQ(td().TrainCars[0].cargo.size(), 1u);
  EXPECT_EQ(td().TrainCars[0].cargo[0].id_data, 0);
  EXPECT_TRUE(td().generator_settings.Stantions.empty());
  EXPECT_EQ(td().Mission_Data.employer, -1);
  // Lower bounds, so more log lines don't fail the test. The hand-off record has five bad values:
  // the train, a cargo, a car kind, a station and the employer.
  EXPECT_GE(log.count("Сохранение: "), 6);
  EXPECT_GE(log.count("Передача: "), 5);
}

TEST_F(StateTest, TutorialSkipWhenASlideWasFinished) {
  open("Splash");
  dm().SaveJson();
  // A slide number is stored while tutorial_done is still 0. Loading takes this as a finished
  // tutorial, stores the 1 and sends both the player and the record to the menu.
  prefs->set_int("tutorial_slide", 3);
  prefs->flush();
  restart();
  eng::LogCapture log;
  open("Splash");
  EXPECT_EQ(log.count("Сброс"), 2);
  EXPECT_FALSE(dm().isTutorial());
  EXPECT_EQ(prefs->get_int("tutorial_done", 0), 1);
  EXPECT_EQ(dm().Player.scene, "Menu");
  EXPECT_EQ(td().scene, "Menu");
}

TEST_F(StateTest, EncodeDecryptIsItsOwnInverse) {
  for (std::string text : {std::string("Сохранение 12 -3"), std::string(""), std::string("emoji \xF0\x9F\x9A\x82 ok"),
                           std::string("\xED\xA0\x80 lone")}) {
    // ASCII characters XORed as 16-bit units with the middle key give 0xD800 to 0xD87F; 'e', for
    // instance, gives 0xD804. These are lone surrogates, like the one in the last text, and a
    // round trip has to keep them.
    for (uint16_t key : {uint16_t(0x5A3C), uint16_t(0xD800 ^ 'a'), uint16_t(1)}) {
      EXPECT_EQ(rh::Data_manager::EncodeDecrypt(rh::Data_manager::EncodeDecrypt(text, key), key), text)
          << text << " key " << key;
    }
  }
  // The hash is fixed: a build reads the saves of every earlier build with the same key.
  EXPECT_EQ(rh::Data_manager::textHash(""), int32_t(2166136261u));
  EXPECT_EQ(rh::Data_manager::textHash("a"), int32_t(0xE40C292Cu));
}

}  // namespace
}  // namespace state_test
