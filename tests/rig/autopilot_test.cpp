// Sparrow's scripted stops and drive on the rig.
#include "tests/rig/rig_env.h"

namespace rig_test {

// Each case gets a fresh world. The train runs at its speed for 30 s and must then not pass a
// target 10, 50 or 100 units ahead by more than one unit.
TEST_F(RigTest, ScriptedStopsEndAtTheTargetAndAtRest) {
  struct Case {
    float speed;  // 0: top speed
    float ahead;
  } cases[] = {{0, 10}, {0, 50}, {0, 100}, {5, 10}, {5, 50}, {5, 100}};
  for (const auto& c : cases) {
    SetUp();
    build(0, 1);
    // The throttle is a fraction of top speed, so units per second are divided by the top speed in
    // the same units; at 36 km/h, or 10 u/s, a speed of 5 gives 0.5.
    drive(c.speed > 0 ? c.speed / (train->engine.MaxSpeedKMH / 3.6f) : 1);
    run(30);
    const float target = x() + c.ahead;
    bool called = false;
    float furthest = x();
    train->StopInPosition(target, 0, 0, [&] { called = true; }, false);
    for (int i = 0; i < 120 * 60 && !called; ++i) {
      world->step(kFrame);
      // The furthest point is kept, not the last one, so an overshoot that rolls back still fails.
      furthest = std::max(furthest, x());
    }
    SCOPED_TRACE(testing::Message() << "from " << (c.speed > 0 ? c.speed : 9.7f) << " u/s, " << c.ahead << " ahead");
    ASSERT_TRUE(called);
    for (int i = 0; i < 60; ++i) {
      world->step(kFrame);
      furthest = std::max(furthest, x());
    }
    EXPECT_LE(furthest, target + 1);
    EXPECT_LT(std::fabs(vx()), 0.05f) << "at rest within a second of the callback";
    TearDown();
  }
  // The last TearDown dropped the world, and the fixture's own TearDown still follows the body, so
  // a fresh setup is left for it.
  SetUp();
}

TEST_F(RigTest, GoToPositionEndsOnItsTargetOrAtItsLimit) {
  auto rig = build(0, 0);
  eng::GameObject* mark = world->create_object("Coupler");
  mark->set_position({train->Connector_left->position().x + 12, 0, 0});
  train->autoPilot = true;
  bool done = false;
  const double started = eng::time().time;
  train->goToPosition(mark, [&] { done = true; });
  for (int i = 0; i < 30 * 60 && !done; ++i) world->step(kFrame);
  ASSERT_TRUE(done);
  const float miss = std::fabs(mark->position().x - train->Connector_left->position().x);
  const double took = eng::time().time - started;
  // 0.05 s is three frames of slack on the time limit.
  EXPECT_TRUE(miss < 0.01f || took >= rh::Train_controller::kGoToPositionLimit - 0.05)
      << "missed by " << miss << " after " << took << " s";
}

TEST_F(RigTest, AStopAskedDuringAPermanentStopIsAnsweredWhenItEnds) {
  build(0, 0);
  drive(1);
  run(10);
  int first = 0, second = 0;
  train->StopInPosition(x() + 40, 0, 0, [&] { ++first; }, true);
  // Both later requests count into one counter, which reaches 2 when each is answered once; their
  // order is not checked.
  train->StopToCallBack([&] { ++second; });
  train->StopInPosition(x() + 5, 0, 0, [&] { ++second; }, false);
  run(30);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST_F(RigTest, CallbackForDistWaitsForTheDistance) {
  build(0, 0);
  int called = 0;
  train->CallbackForDist(50, [&] { ++called; });
  run(5);
  EXPECT_EQ(called, 0) << "standing still never calls back";
  drive(1);
  run(15);
  EXPECT_EQ(called, 1);
}

}  // namespace rig_test
