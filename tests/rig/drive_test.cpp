// Sparrow on the rig: top speed, governor, brakes, heat, fuel, water, slip and sand.
#include <vector>

#include <cstring>

#include "engine/physics/joint2d.h"
#include "game/gameplay/Train/SparkOnSlide.h"
#include "game/gameplay/Train/Wheel_physics.h"
#include "tests/rig/rig_env.h"

namespace rig_test {

// Takes levels 0 and 4, each alone and with as many full cars as maxCars allows for that level; 5%
// of top speed is the tolerance.
TEST_F(RigTest, ReachesTopSpeedEmptyAndAtMaxWeight) {
  struct Case {
    int level;
    bool loaded;
  } cases[] = {{0, false}, {0, true}, {4, false}, {4, true}};
  for (const auto& c : cases) {
    SetUp();
    const int cars = c.loaded ? maxCars(c.level) : 0;
    build(c.level, cars);
    drive(1);
    run(60);
    const float top = train->engine.MaxSpeedKMH;
    EXPECT_NEAR(train->engine.CurrentSpeedKMH, top, top * 0.05f)
        << "level " << c.level << " with " << cars << " cars (all_weight " << train->all_weight << ")";
    TearDown();
  }
  SetUp();
}

TEST_F(RigTest, HalfThrottleHoldsHalfSpeed) {
  build(0, 1);
  drive(0.5f);
  run(40);
  // Both start outside any reachable speed, so the first sample replaces them. Twenty samples half
  // a second apart watch 10 s, which catches a governor that swings around half speed while its
  // average looks right.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 20; ++i) {
    run(0.5f);
    lo = std::min(lo, train->engine.CurrentSpeedKMH);
    hi = std::max(hi, train->engine.CurrentSpeedKMH);
  }
  const float half = train->engine.MaxSpeedKMH / 2;
  EXPECT_NEAR(lo, half, 1.5f);
  EXPECT_NEAR(hi, half, 1.5f);
}

TEST_F(RigTest, BrakingWithTheCarsStopsSooner) {
  float distance[2];
  for (int withCars = 0; withCars < 2; ++withCars) {
    SetUp();
    build(0, 2);
    drive(1);
    run(30);
    const float from = x();
    brake(1, withCars == 1);
    // Runs until the speed drops to 0.05 u/s or less, with 60 s as the cap, so the distance covers
    // the whole braking run.
    for (int i = 0; i < 60 * 60 && std::fabs(vx()) > 0.05f; ++i) world->step(kFrame);
    distance[withCars] = x() - from;
    TearDown();
  }
  SetUp();
  EXPECT_LT(distance[1], distance[0]) << "with the cars' brakes the train stops in a shorter run";
}

TEST_F(RigTest, TemperatureFollowsTheHeatTermsOverAFullThrottleDrive) {
  build(0, 0);
  drive(1);
  // The heat balance of each frame, integrated from the logged mode and throttle: heating by
  // the throttle, cooling by the filter toward the ambient (3.5 times out of forward drive).
  float T = train->engine.CurrentTemperature;
  const auto& f = train->filter;
  for (int i = 0; i < 120 * 60; ++i) {
    world->step(kFrame);
    const float dt = kFrame;
    // The clamp comes before this frame's heating, so T may end a frame slightly above 140 and is
    // cut at the start of the next.
    T = std::clamp(T, 0.0f, 140.0f);
    T += train->engine.curentTempPerSec * train->engine.TargetSpeed * dt;
    if (f.Heals > 0) {
      const float k = train->State == State::Drive ? 1.0f : 3.5f;
      // The difference to TempWather sets both strength and sign: at T 100 and TempWather 20 the
      // factor is 0.4, while a T below TempWather makes it negative and warms the engine.
      T -= f.temperaturePerSec * std::clamp((T - f.TempWather) / 200, -1.0f, 1.0f) * dt * k;
    }
  }
  EXPECT_NEAR(train->engine.CurrentTemperature, T, 1.0f);
  EXPECT_GT(T, 80) << "two minutes at full throttle run the engine hot";
}

TEST_F(RigTest, HeldHotTheEngineExplodesOnceAndRefusesThrottle) {
  build(0, 0);
  eng::LogCapture log;
  int bangs = 0;
  auto c = train->EngineBangEvent.connect([&] { ++bangs; });
  drive(1);
  for (int i = 0; i < 60 * 60; ++i) {
    // Set anew before each step, because cooling could otherwise pull the engine out of the heat;
    // 3600 frames hold it there for a minute, long enough to show a repeated bang.
    train->engine.CurrentTemperature = 139;
    world->step(kFrame);
  }
  EXPECT_EQ(bangs, 1);
  EXPECT_EQ(log.count("Взрыв"), 1);
  train->setTargetSpeed(1);
  EXPECT_EQ(train->engine.TargetSpeed, 0);
  run(20);
  EXPECT_LT(train->engine.CurrentSpeedKMH, 1) << "a dead engine drives nothing";
}

TEST_F(RigTest, FuelFallsWithThrottleAndTime) {
  build(0, 0);
  drive(0.5f);
  const float before = train->fuel.currentFuel;
  run(20);
  EXPECT_NEAR(before - train->fuel.currentFuel, train->fuel.fuelPerSec * 0.5f * 20, 0.05f);
}

TEST_F(RigTest, WaterCoolsAndItsEmptyReactionRunsOnce) {
  build(0, 0);
  drive(1);
  train->engine.CurrentTemperature = 100;
  std::vector<float> valve;
  auto c = train->WaterEvent.connect([&](float p, bool) { valve.push_back(p); });
  train->water.currentWater = 6;  // two seconds at a full valve
  train->water.setPressure(1, false);
  run(1);
  const float cooled = train->engine.CurrentTemperature;
  EXPECT_LT(cooled, 100 - 2) << "three units a second at two degrees each (at T/200) and the filter";
  run(5);
  EXPECT_EQ(train->water.currentWater, 0);
  EXPECT_EQ(valve, (std::vector<float>{1, 0})) << "opened once, closed once when empty";
  EXPECT_EQ(train->water.pressure, 0);
}

TEST_F(RigTest, WetSteepClimbAtMaxWeightSlipsSparksWearsAndSandStopsIt) {
  // This first build serves only to read where the last climb begins; the world is then replaced
  // and the loaded train starts 60 units before it.
  float climb = build(0, 0).climbStart.back();
  TearDown();
  SetUp();
  build(0, maxCars(0), 0, climb - 60);
  train->wheels.FrictionWeather = -0.2f;  // heavy rain
  drive(1);
  for (int i = 0; i < 100 * 60 && x() < climb + 45; ++i) world->step(kFrame);
  ASSERT_GT(x(), climb + 40) << "the whole train reaches the climb";
  for (int i = 0; i < 10 * 60 && train->wheels.deltaVelocity < 2; ++i) world->step(kFrame);
  train->wheels.repair();  // a fresh set: the approach has worn it already
  run(0.2f);
  // Every visit of a wheel slipping at full slide takes DemagePerSec / passes from the pool.
  int slipping = 0;
  bool sparks = false;
  for (size_t i = 0; i < train->wheelBodies.size(); ++i) {
    const auto* sp = train->wheelBodies[i]->spark.get();
    // Only wheels that still have life and slide at maxVelocity_wheel or faster count, as those
    // are the ones expected to wear at the full rate.
    slipping += train->wheels.wheels[i].heals > 0 && sp->deltaVelocity >= train->wheels.maxVelocity_wheel;
    sparks = sparks || sp->rate > 0;
  }
  EXPECT_GE(slipping, 2) << "the wheels spin faster than the train climbs";
  EXPECT_TRUE(sparks);
  // AllHealsCount is weighted by 100 so that a loss carried over from it still shows: going from 3
  // with count 2 to 98 with count 1 is 203 to 198, a loss of 5.
  auto pool = [&] { return train->wheels.AllHeals + 100.0f * float(train->wheels.AllHealsCount); };
  const float before = pool();
  run(1);
  const float expected = train->wheels.DemagePerSec * float(slipping);
  EXPECT_NEAR(before - pool(), expected, expected * 0.1f);
  // Sand gives the grip back: the wheels roll again.
  auto slips = [&] {
    int n = 0;
    for (size_t i = 0; i < train->wheelBodies.size(); ++i)
      n += train->wheels.wheels[i].heals > 0 &&
           train->wheelBodies[i]->spark->deltaVelocity >= train->wheels.minDeltaVelocitySpark;
    return n;
  };
  train->sand.setPressure(1, false);
  int frames = 0;
  // Leaves early once no living wheel slips; otherwise it gives the sand 120 frames.
  while (frames < 2 * 60 && slips() > 0) {
    world->step(kFrame);
    ++frames;
  }
  // Sand gives grip back to the loaded wheels; the front ones, unloaded by the drawbar's pull
  // on the climb, may still spin at full throttle.
  EXPECT_LT(slips(), slipping) << "two seconds of sand";
}

TEST_F(RigTest, ABrokenWheelGetsNoTorque) {
  build(0, 0);
  train->wheels.wheels[1].heals = 0;
  drive(1);
  run(2);
  const eng::JointMotor2D m = train->wheelBodies[1]->joint->motor();
  EXPECT_EQ(m.motor_speed, 0);
  // The broken wheel's motor is asked for zero speed with BreakForce as its limit, while the
  // healthy wheel 0 turns with a negative motor speed, the forward direction.
  EXPECT_EQ(m.max_motor_torque, train->engine.BreakForce);
  EXPECT_LT(train->wheelBodies[0]->joint->motor().motor_speed, 0);
}

TEST_F(RigTest, TwoSeededRunsEndBitIdentical) {
  // Each run builds a new world and SetUp reseeds the random source with 4242; the values are
  // copied out before TearDown destroys the train.
  auto once = [&] {
    SetUp();
    build(0, 2);
    drive(1);
    run(20);
    brake(0.5f, true);
    run(5);
    std::vector<float> out = {x(), vx(), train->engine.CurrentTemperature, train->wheels.AllHeals};
    for (auto& car : train->TrainCars) out.push_back(car->rb->position().x);
    TearDown();
    return out;
  };
  const auto a = once(), b = once();
  SetUp();
  ASSERT_EQ(a.size(), b.size());
  // Comparing bytes leaves no tolerance and, unlike ==, also tells 0 from -0.
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(std::memcmp(&a[i], &b[i], sizeof(float)), 0) << i;
}

}  // namespace rig_test
