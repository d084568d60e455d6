// The map's developer loadings: a two-station mission at the current station with the first
// cargo of each kind, the train's cars emptied and the restart point stored.
#include <gtest/gtest.h>

#include "engine/core/prefs.h"
#include "game/scenes/Cargo_fixtures.h"
#include "tests/cargo/yard_env.h"

namespace {

// Runs the five listed loading buttons, each against a fresh environment, and checks the mission
// written to the transfer data. The table holds the kind and cargo id expected per button, while
// the fixture itself is looked up by button name in the shared flow settings. Each pass starts at
// station index 3 with two cars present, so the empty car list at the end proves that the loading
// cleared it.
TEST(LoadFixtures, EachKindWritesItsFirstCargoFromTheCurrentStation) {
  const struct {
    const char* button;
    int kind;
    int cargo;
  } cases[] = {{"Load_bulk", 0, 0},   {"Load_manipulator", 1, 1}, {"Load_manipulator_door", 2, 9},
               {"Load_liquid", 3, 12}, {"Load_bulk_small", 4, 4}};
  const auto& listed = rh::scenes::Flow_settings::get().load_fixtures;
  ASSERT_EQ(listed.size(), 5u) << "flow.json lists the five loadings";
  for (const auto& c : cases) {
    yard_test::Env env;
    env.td->current_station_id = env.dm->Stantions[3].id;
    env.td->TrainCars.resize(2);
    rh::scenes::Load_fixture_button f;
    for (const auto& l : listed)
      if (l.button == c.button) f = l;
    ASSERT_EQ(f.kind, c.kind) << c.button;
    ASSERT_TRUE(rh::scenes::write_load_fixture(f, *env.td, *env.dm)) << c.button;
    const rh::Mission_data_sm& m = env.td->Mission_Data;
    EXPECT_EQ(m.id_cargo, c.cargo) << c.button;
    EXPECT_FLOAT_EQ(m.percent_cargo, 1.5f);
    EXPECT_EQ(m.start, 3);
    EXPECT_EQ(m.path.size(), 2u);
    EXPECT_NE(m.finish, 3);
    EXPECT_GE(m.employer, 0) << "the yard loads only a mission with an employer";
    EXPECT_GT(m.reward_softmoney, 0);
    EXPECT_LE(m.reward_softmoney, 100) << "small rewards";
    EXPECT_EQ(env.td->AddMission_Data.employer, -1);
    EXPECT_TRUE(env.td->TrainCars.empty());
    EXPECT_EQ(env.td->scene, "Cargo_manipulator");
    // The restart point is read back from the preferences as text, so the search needs the field
    // and value exactly as they are written, with no space after the colon.
    const std::string restart = eng::prefs().get_string(rh::TransferData::kRestartKey, "");
    EXPECT_NE(restart.find("\"percent_cargo\":1.5"), std::string::npos) << "restart point stored";
  }
}

}  // namespace
