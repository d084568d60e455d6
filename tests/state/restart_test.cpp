// The restart point and the life of isLoadRestart.
#include "state_env.h"

namespace state_test {
namespace {

TEST_F(StateTest, RestartPointRoundTripsAndAMissingOneChangesNothing) {
  open("Splash");
  eng::LogCapture log;
  // A copy of the record, compared after the failed load to show that it was left as it was.
  rh::TransferData_record before = td().record();
  EXPECT_FALSE(td().loadRestartData());
  EXPECT_TRUE(log.contains("Не чего перезагружать"));
  EXPECT_EQ(td().record(), before);

  td().scene = "Cargo_manipulator";
  td().id_train = 2;
  td().AddMission_Data.employer = 1;
  td().AddMission_Data.finish = 4;
  td().generator_settings.Finish_stantion_id = "st4";
  // Set on the player, not on the record: saveRestartData() takes over the player's part state,
  // and the load below brings the 12 back as td().fuel.
  dm().Player.fuel.currentFuel = 12;
  td().saveRestartData();
  EXPECT_TRUE(eng::Prefs(prefs_path()).has("RestartData")) << "on disk at once";

  // Values unlike the stored ones, so the checks below pass only if the load put the old ones
  // back.
  td().scene = "Map";
  td().id_train = 0;
  td().generator_settings = {};
  ASSERT_TRUE(td().loadRestartData());
  EXPECT_EQ(td().scene, "Cargo_manipulator");
  EXPECT_EQ(td().id_train, 2);
  EXPECT_EQ(td().generator_settings.Finish_stantion_id, "st4");
  EXPECT_FLOAT_EQ(td().fuel.currentFuel, 12) << "the player's part state at the time of writing";
  EXPECT_TRUE(td().isLoadRestart);
  EXPECT_TRUE(td().loadRestartData()) << "a restart reads it without deleting it";

  td().clearRestartData();
  EXPECT_FALSE(td().loadRestartData());
  EXPECT_FALSE(eng::Prefs(prefs_path()).has("RestartData"));
}

TEST_F(StateTest, RestartPointWithoutAMemberKeepsTheRecordsValue) {
  open("Splash");
  td().AddMission_Data.employer = 1;
  td().AddMission_Data.finish = 2;
  auto j = *eng::saved::parse(td().toJson());
  j.erase("AddMission_Data");
  j["scene"] = "Gameplay";
  prefs->set_string("RestartData", j.dump());
  // Set after the text was taken, so this name can come from the record in memory alone. Employer
  // 1 stays for the same reason, as the whole member was erased from the text.
  td().AddMission_Data.name = "оставить";
  ASSERT_TRUE(td().loadRestartData());
  EXPECT_EQ(td().scene, "Gameplay");
  EXPECT_EQ(td().AddMission_Data.name, "оставить");
  EXPECT_EQ(td().AddMission_Data.employer, 1);
}

TEST_F(StateTest, BrokenRestartPointIsRefused) {
  open("Splash");
  // Text cut off after a key can't be parsed. The refusal leaves the record and isLoadRestart
  // unchanged.
  prefs->set_string("RestartData", "{\"scene\": ");
  eng::LogCapture log;
  rh::TransferData_record before = td().record();
  EXPECT_FALSE(td().loadRestartData());
  EXPECT_EQ(td().record(), before);
  EXPECT_FALSE(td().isLoadRestart);
}

// The restart flag is set by a restart, carried by saves and restart points, and cleared by the
// train assembly once it applied the part state; after that the player's part state counts again.
TEST_F(StateTest, RestartFlagLivesUntilTheRunAppliedIt) {
  open("Splash");
  td().saveRestartData();
  ASSERT_TRUE(td().loadRestartData());
  // Loading the restart point set the flag; the saved game carries it, and the open() after the
  // restart reads it back. restartApplied() then clears it, so the next restart point stores
  // false.
  dm().SaveJson();
  restart();
  open("Splash");
  EXPECT_TRUE(td().isLoadRestart) << "carried by the saved game";
  td().restartApplied();
  EXPECT_FALSE(td().isLoadRestart);
  td().saveRestartData();
  auto j = *eng::saved::parse(prefs->get_string("RestartData"));
  EXPECT_EQ(j["isLoadRestart"], false);
}

}  // namespace
}  // namespace state_test
