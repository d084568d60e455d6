/*
 * Checks how pause requests drive the world's time scale: components hold and release, the first
 * hold stops game time, and the last release starts it again. The tests reach the requests through
 * one shared function.
 */
#include "engine/core/pause_requests.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace {

using eng::World;

struct Window : eng::Component {};

TEST(PauseRequests, GameRunsAgainOnlyWhenTheLastHolderLetsGo) {
  World world;
  auto* a = world.create_object("a")->add_component<Window>();
  auto* b = world.create_object("b")->add_component<Window>();
  eng::PauseRequests& pause = eng::pause_requests();
  // Half speed rather than 1, so that bringing back the old scale can be told from resetting to
  // normal.
  world.time().time_scale = 0.5f;

  pause.hold(a);
  pause.hold(b);
  pause.hold(a);  // twice is once
  EXPECT_EQ(world.time().time_scale, 0.0f);
  pause.release(a);
  EXPECT_EQ(world.time().time_scale, 0.0f) << "b still holds";
  pause.release(a);  // not held any more: nothing
  EXPECT_TRUE(pause.held_by(b));
  pause.release(b);
  EXPECT_EQ(world.time().time_scale, 0.5f) << "the scale found at the first hold comes back";
  EXPECT_FALSE(pause.held());
}

TEST(PauseRequests, DestroyedHolderLetsGoAndStoppedGameResumesAtNormalSpeed) {
  World world;
  auto* holder = world.create_object("menu");
  auto* window = holder->add_component<Window>();
  // The scale found at the first hold is already 0; bringing that back would leave the game
  // stopped, so 1 is used.
  world.time().time_scale = 0.0f;
  eng::pause_requests().hold(window);
  world.destroy(holder);
  world.step(1.0 / 60.0);
  EXPECT_FALSE(eng::pause_requests().held());
  EXPECT_EQ(world.time().time_scale, 1.0f);
}

}  // namespace
