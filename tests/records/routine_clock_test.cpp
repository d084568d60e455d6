// The records' game clock on the engine's world: timed perks switch off after game seconds,
// stand still while the game is paused, and a replaced timer never fires.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/Data_manager/Routine_game_clock.h"
#include "records_env.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Host : eng::Component {};

TEST_F(RecordsTest, TimedPerkRunsOnTheWorldsGameTime) {
  eng::World world;
  auto* host = world.create_object("game state")->add_component<Host>();
  {
    rh::Routine_game_clock world_clock(*host);
    rh::install_game_clock(&world_clock);
    dm->Crew.Driver.Progress = 100;
    rh::Crew_perks_data_sm::PerkItem perk;
    perk.Percent = 100;
    perk.Timer = 1;
    dm->Perks.perks = {perk};
    auto& p = dm->Perks.perks[0];

    ASSERT_TRUE(p.Active(false));
    for (int i = 0; i < 30; ++i) world.step(kFrame);
    p.Deactive();
    ASSERT_TRUE(p.Active(false));  // t = 0.5: on until 1.5
    world.time().time_scale = 0;   // paused: game time stands still
    for (int i = 0; i < 120; ++i) world.step(kFrame);
    EXPECT_TRUE(p.isActive);
    world.time().time_scale = 1;
    for (int i = 0; i < 40; ++i) world.step(kFrame);  // t ~ 1.17: past the first timer's end
    EXPECT_TRUE(p.isActive);
    for (int i = 0; i < 25; ++i) world.step(kFrame);
    EXPECT_FALSE(p.isActive);
    EXPECT_NEAR(world_clock.now(), world.time().time, 1e-9);
    dm->Perks.perks.clear();
    rh::install_game_clock(&clock);
  }
}

}  // namespace
