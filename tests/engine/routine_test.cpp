/*
 * Starts coroutines on a host component and steps the world to see when they resume. A routine
 * runs inside start_routine as far as its first wait, and after that the world resumes it once the
 * awaited time, frame, condition or other routine is due. Results go out through pointers to the
 * test's variables, which must outlive the routines. The remaining tests check what ends a routine
 * early.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"

namespace {

using eng::Component;
using eng::Routine;
using eng::World;

constexpr double kFrame = 1.0 / 60.0;

struct Host : Component {};

// Has no end of its own, so it goes on until it is stopped or its host is disabled or destroyed.
Routine count_game_seconds(int* ticks) {
  for (;;) {
    co_await eng::wait_seconds(0.1f);
    ++*ticks;
  }
}

Routine count_real_seconds(int* ticks) {
  for (;;) {
    co_await eng::wait_real_seconds(0.1f);
    ++*ticks;
  }
}

TEST(Routines, GameTimeStopsAtScaleZeroRealTimeDoesNot) {
  World world;
  auto* host = world.create_object("h")->add_component<Host>();
  int game = 0, real = 0;
  host->start_routine(count_game_seconds(&game));
  host->start_routine(count_real_seconds(&real));
  for (int i = 0; i < 60; ++i) world.step(kFrame);
  // One second holds ten waits of 0.1 s; one tick of slack is allowed because a wait can end only
  // on a frame.
  EXPECT_NEAR(game, 10, 1);
  EXPECT_NEAR(real, 10, 1);
  world.time().time_scale = 0;
  int game_before = game, real_before = real;
  for (int i = 0; i < 60; ++i) world.step(kFrame);
  EXPECT_EQ(game, game_before);
  EXPECT_NEAR(real - real_before, 10, 1);
}

Routine step_log(std::vector<int>* log) {
  log->push_back(1);
  co_await eng::next_frame();
  log->push_back(2);
  co_await eng::next_fixed_step();
  log->push_back(3);
}

TEST(Routines, RunAtOnceUpToTheFirstWaitThenOncePerFrame) {
  World world;
  auto* host = world.create_object("h")->add_component<Host>();
  std::vector<int> log;
  auto h = host->start_routine(step_log(&log));
  // The first entry is there before any step.
  EXPECT_EQ(log, std::vector<int>{1});
  EXPECT_TRUE(h.running());
  world.step(kFrame);
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  world.step(kFrame);
  // The second frame brings game time to 0.033 s, past the first 0.02 s physics step, so the wait
  // for a fixed step ends there.
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(h.running());
}

Routine inner(std::vector<int>* log) {
  log->push_back(10);
  co_await eng::next_frame();
  log->push_back(11);
}

Routine outer(std::vector<int>* log) {
  log->push_back(1);
  // The inner routine starts at once and the outer one goes on only after it ends, hence 1, 10
  // before any step and 11, 2 later.
  co_await inner(log);
  log->push_back(2);
  bool flag = false;
  (void)flag;
}

Routine waits_for(eng::RoutineHandle other, std::vector<int>* log) {
  // Waits through a handle for a routine that was started separately, so 99 must come after the
  // last entry of the other one.
  co_await other;
  log->push_back(99);
}

TEST(Routines, WaitForAnotherRoutine) {
  World world;
  auto* host = world.create_object("h")->add_component<Host>();
  std::vector<int> log;
  auto a = host->start_routine(outer(&log));
  host->start_routine(waits_for(a, &log));
  EXPECT_EQ(log, (std::vector<int>{1, 10}));
  world.step(kFrame);
  world.step(kFrame);
  EXPECT_EQ(log, (std::vector<int>{1, 10, 11, 2, 99}));
}

Routine until_flag(bool* flag, int* done) {
  co_await eng::wait_until([flag] { return *flag; });
  ++*done;
}

TEST(Routines, StopSinglyAllAndWithTheComponent) {
  World world;
  auto* host = world.create_object("h")->add_component<Host>();
  int a = 0, b = 0, c = 0;
  auto ha = host->start_routine(count_game_seconds(&a));
  host->start_routine(count_game_seconds(&b));
  // 12 frames are 0.2 s, time enough for a 0.1 s wait to end.
  for (int i = 0; i < 12; ++i) world.step(kFrame);
  host->stop_routine(ha);
  int a_stopped = a;
  for (int i = 0; i < 12; ++i) world.step(kFrame);
  EXPECT_EQ(a, a_stopped);
  // Stopping by handle ends that one routine, and the other on the same host keeps counting.
  EXPECT_GT(b, a);
  host->stop_all_routines();
  int b_stopped = b;
  for (int i = 0; i < 12; ++i) world.step(kFrame);
  EXPECT_EQ(b, b_stopped);

  bool flag = false;
  host->start_routine(count_game_seconds(&c));
  host->set_enabled(false);
  for (int i = 0; i < 12; ++i) world.step(kFrame);
  EXPECT_EQ(c, 0) << "disabling the component stops its routines";
  EXPECT_FALSE(host->start_routine(until_flag(&flag, &c)).running()) << "a disabled component starts none";

  host->set_enabled(true);
  int done = 0;
  host->start_routine(until_flag(&flag, &done));
  // Removes the component and leaves its object in place.
  world.destroy(host->game_object().get_component<Host>());
  world.step(kFrame);
  // Set after the destroy, so a routine that had survived would now finish and raise the count.
  flag = true;
  world.step(kFrame);
  EXPECT_EQ(done, 0) << "destroying the component stops its routines";
  EXPECT_EQ(world.routine_count(), 0u);
}

Routine stops_itself(Host* host, eng::RoutineHandle* self, int* after) {
  // The handle is known only once start_routine has returned, so this wait lets the caller store
  // it in self before it is used.
  co_await eng::next_frame();
  // The routine is running at this point, so its frame cannot be freed yet. It goes on to the next
  // wait and must not be resumed from there.
  host->stop_routine(*self);
  co_await eng::next_frame();
  ++*after;
}

TEST(Routines, ARoutineMayStopItself) {
  World world;
  auto* host = world.create_object("h")->add_component<Host>();
  eng::RoutineHandle self;
  int after = 0;
  self = host->start_routine(stops_itself(host, &self, &after));
  for (int i = 0; i < 5; ++i) world.step(kFrame);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(self.running());
}

}  // namespace
