// The wheel set: motor commands and their guards, friction terms, the wear routine (pooled and
// per wheel), repairs and the restore of saved wheel state.
#include <algorithm>
#include <cmath>

#include "tests/train/train_env.h"

namespace train_test {

using State = rh::Train_controller::state_type;

// The fixture fills the suspension, but the wheel list is built only by init. Until then both
// commands must accept an empty list and leave the motors untouched.
TEST_F(TrainTest, CommandsBeforeInitDoNothing) {
  train->wheels.Accelerate();
  train->wheels.Break(1, false);
  EXPECT_FALSE(fakes[0].motorOn);
  EXPECT_TRUE(train->wheels.wheels.empty());
}

TEST_F(TrainTest, BrakeFrictionDependsOnTheCars) {
  init();
  train->engine.TargetSpeed = 0;  // zero-throttle friction 1.2
  struct Case {
    bool cars;
    float term;
  } cases[] = {{false, 0.05f}, {true, 5}};
  for (const auto& c : cases) {
    // The flag changes only the friction added by braking, 0.05 alone or 5 with the cars. The
    // motor torque is 300 either way.
    train->wheels.Break(1, c.cars);
    EXPECT_NEAR(fakes[0].friction, 1.2f + c.term, 1e-5) << (c.cars ? "with" : "without") << " the cars";
    EXPECT_EQ(fakes[0].torque, 300);
  }
}

TEST_F(TrainTest, FrictionAddsThrottleSandWeatherAndPerk) {
  addPerk(rh::Perk_Type::MoreFriction, 0.25f, true);
  init();
  train->fuel.currentFuel = 10;
  // Throttle moves the base friction linearly from 1.2 at rest to 0.6 at full, so half throttle
  // gives 0.9.
  train->engine.TargetSpeed = 0.5f;  // halfway between 1.2 and 0.6
  train->wheels.FrictionWeather = -0.1f;
  train->sand.pressure = 0.5f;       // 0.4 x 0.5
  train->wheels.setFriction(0.6f, 1);
  // The terms simply add up: 0.9 from throttle, 0.6 passed in, -0.1 weather, 0.2 sand and 0.25
  // perk make 1.85.
  EXPECT_NEAR(fakes[2].friction, 0.9f + 0.6f - 0.1f + 0.2f + 0.25f, 1e-5);
}

TEST_F(TrainTest, ABrokenWheelGetsNoTorqueAndBrakes) {
  init();
  train->fuel.currentFuel = 100;
  train->engine.TargetSpeed = 1;
  train->wheels.wheels[1].heals = 0;
  // Accelerate only skips the broken wheel. Braking it and marking it broken are left to the next
  // sparkPass, so the two calls work together.
  train->wheels.Accelerate();
  EXPECT_LT(fakes[0].speed, 0);
  EXPECT_FALSE(fakes[1].motorOn) << "no drive for a broken wheel, even at full throttle";
  train->time = 0.5f;
  train->wheels.sparkPass();
  EXPECT_EQ(fakes[1].speed, 0);
  EXPECT_EQ(fakes[1].torque, 300) << "the engine's brake torque holds it";
  EXPECT_TRUE(fakes[1].broken);
}

TEST_F(TrainTest, DeadEngineAndEmptyTankRefuseToDrive) {
  init();
  train->engine.TargetSpeed = 1;
  train->fuel.currentFuel = 0;
  train->wheels.Accelerate();
  EXPECT_FALSE(fakes[0].motorOn) << "an empty tank leaves the motors alone";
  // The refusal also clears the throttle, which is why the test has to set TargetSpeed again
  // before trying the dead engine.
  EXPECT_EQ(train->engine.TargetSpeed, 0);
  train->fuel.currentFuel = 10;
  train->engine.TargetSpeed = 1;
  train->engine.heals = 0;
  // Unlike the empty tank, a dead engine does write to the motors: speed 0 with the
  // NeutralBreakForce of 20.
  train->wheels.Accelerate();
  EXPECT_EQ(fakes[0].speed, 0) << "a dead engine rolls in neutral";
  EXPECT_EQ(fakes[0].torque, 20);
}

TEST_F(TrainTest, PooledWearRunsAtDemagePerSecAtFullSlideAndBreaksAWheelPerPool) {
  train->wheels.DamagAllWheel = true;
  train->wheels.DemagePerSec = 20;
  init();
  // The pooled condition is the pool plus 100 for each spare, averaged over the wheels: (100 +
  // 300) / 4 = 100.
  EXPECT_EQ(train->wheels.getHeals(), 100) << "a new set of four: pool 100, 3 spares";
  std::vector<float> slides;
  auto c = train->WheelsSlideEvent.connect([&](float s, bool) { slides.push_back(s); });
  // Twice the limit still counts as a slide of 1, as the events below show, so wear cannot exceed
  // the full rate.
  for (auto& f : fakes) f.slide = train->wheels.maxVelocity_wheel * 2;
  // One visit takes a tenth of DemagePerSec, and the four wheels share one pool, so a pass costs 4
  // x 2 = 8.
  train->wheels.sparkPass();  // 4 visits x 20 / 10
  EXPECT_NEAR(train->wheels.AllHeals, 100 - 8, 1e-4);
  EXPECT_EQ(slides, std::vector<float>(4, 1.0f));
  // With 1 point left, this pass empties the pool. That breaks one wheel and uses one of the three
  // spares to refill the pool.
  train->wheels.AllHeals = 1;
  train->wheels.sparkPass();
  int broken = 0;
  for (auto& w : train->wheels.wheels) broken += w.heals == 0;
  EXPECT_EQ(broken, 1);
  EXPECT_EQ(train->wheels.AllHealsCount, 2);
}

TEST_F(TrainTest, PoolWithoutSparesBreaksWheelsUntilNoneIsLeft) {
  train->wheels.DamagAllWheel = true;
  init();
  train->wheels.AllHeals = 0;
  train->wheels.AllHealsCount = 0;
  // The fakes do not slide here, so it is the empty pool itself that breaks wheels. Forty passes
  // are ample for four, and the passes after the last one must do no harm.
  for (int i = 0; i < 40; ++i) train->wheels.sparkPass();
  for (auto& w : train->wheels.wheels) EXPECT_EQ(w.heals, 0);
  EXPECT_EQ(train->wheels.getHeals(), 0);
}

TEST_F(TrainTest, PerWheelWearAndNoWearOnAutopilotOrSkid) {
  train->wheels.DemagePerSec = 10;
  init();
  fakes[0].slide = 1000;   // full slide
  // Only a positive slide wears the wheel. At DemagePerSec 10 a full slide costs 1 health per
  // pass, while the negative slide costs nothing.
  fakes[1].slide = -1000;  // a braked wheel skidding
  train->wheels.sparkPass();
  EXPECT_FLOAT_EQ(train->wheels.wheels[0].heals, 99);
  EXPECT_FLOAT_EQ(train->wheels.wheels[1].heals, 100);
  train->autoPilot = true;
  // On autopilot the pass takes no health and switches the sparks off, although the wheel still
  // reports a full slide.
  train->wheels.sparkPass();
  EXPECT_FLOAT_EQ(train->wheels.wheels[0].heals, 99);
  EXPECT_TRUE(fakes[0].sparksOff);
}

TEST_F(TrainTest, PercentRepairOfThePoolNeverGoesPastFull) {
  struct Case {
    const char* what;
    float pool;
    int spares;
    float per;
    float poolAfter;
    int sparesAfter;
  } cases[] = {
      {"pool 80, spares full: 20 fill the gap, the rest is unused", 80, 3, 10, 100, 3},
      {"4 points on a full pool buy 4 points, not a spare: it becomes a spare, the new pool holds 4", 100, 0,
       1, 4, 1},
      {"250 points: 70 fill, one spare and 100, one spare and 80", 30, 1, 62.5f, 80, 3},
      {"the set at nothing with 100 x 4 points is whole", 0, 0, 100, 100, 3},
  };
  train->wheels.DamagAllWheel = true;
  init();
  for (const auto& c : cases) {
    train->wheels.AllHeals = c.pool;
    train->wheels.AllHealsCount = c.spares;
    const float before = train->wheels.getHeals();
    // The percentage buys 4 points per unit, one for each wheel. In the third case 62.5 gives 250
    // points: 30 + 100 in the spare + 250 = 380, held as a pool of 80 and 3 spares.
    train->wheels.repair(c.per);
    EXPECT_NEAR(train->wheels.AllHeals, c.poolAfter, 1e-4) << c.what;
    EXPECT_EQ(train->wheels.AllHealsCount, c.sparesAfter) << c.what;
    EXPECT_NEAR(train->wheels.getHeals(), std::min(100.0f, before + c.per), 1e-3)
        << c.what << ": the set gains exactly the points paid for, up to full";
  }
}

TEST_F(TrainTest, PercentRepairOfSeparateWheelsGivesEachItsShare) {
  init();
  train->wheels.wheels[0].heals = 0;
  train->wheels.wheels[0].brokenMaterial = true;
  train->wheels.wheels[1].heals = 95;
  // Separate wheels do not share points: each is offered 10 of its own. The broken one rises to
  // 10, and the one at 95 stops at 100 with the rest lost.
  train->wheels.repair(10);
  EXPECT_EQ(train->wheels.wheels[0].heals, 10);
  EXPECT_FALSE(train->wheels.wheels[0].brokenMaterial) << "back on its normal material";
  EXPECT_EQ(train->wheels.wheels[1].heals, 100);
}

TEST_F(TrainTest, RepairOneReplacesTheFirstBrokenWheelOnly) {
  train->wheels.DamagAllWheel = true;
  init();
  // Starts below the limit of three spares so that the gain from replacing a wheel can be seen.
  train->wheels.AllHealsCount = 1;
  train->wheels.wheels[1].heals = 0;
  train->wheels.wheels[3].heals = 0;
  fakes[1].tint = eng::Color(0.2f, 0.2f, 0.2f);
  // The search runs in list order, so wheel 1 is restored with its white tint and wheel 3 stays
  // broken. In pooled mode the count rises by one as well.
  train->wheels.repairOne();
  EXPECT_EQ(train->wheels.wheels[1].heals, 100);
  EXPECT_EQ(fakes[1].tint, eng::Color::white());
  EXPECT_EQ(train->wheels.wheels[3].heals, 0);
  EXPECT_EQ(train->wheels.AllHealsCount, 2);
}

TEST_F(TrainTest, SavedWheelStateIsCopiedOverTheShorterListAndClamped) {
  init();
  rh::Wheels saved;
  saved.wheels.resize(2);
  saved.wheels[0].heals = 250;
  // An unusable number becomes full health, as does the 250 above the limit, so a bad save cannot
  // leave a wheel at NaN.
  saved.wheels[1].heals = NAN;
  saved.AllHeals = 600;  // a new record's defaults are out of range for a set
  saved.AllHealsCount = 6;
  eng::LogCapture log;
  train->wheels.setParams(saved);
  EXPECT_EQ(train->wheels.wheels[0].heals, 100);
  EXPECT_EQ(train->wheels.wheels[1].heals, 100);
  EXPECT_EQ(train->wheels.wheels[2].heals, 100) << "beyond the saved list nothing changes";
  EXPECT_EQ(train->wheels.AllHeals, 100);
  // A set of four holds one wheel's worth in the pool and at most three spares, so the saved 6 is
  // cut to 3.
  EXPECT_EQ(train->wheels.AllHealsCount, 3);
  EXPECT_TRUE(log.contains("has 2 wheels"));
  EXPECT_TRUE(log.contains("out of range"));
}

TEST_F(TrainTest, RpmIsTheMeanSpinOfTheWheels) {
  init();
  fakes[0].spin = -100;
  fakes[1].spin = -300;
  // The two wheels at rest count in the mean, and the sign is kept: (-100 - 300 + 0 + 0) / 4 =
  // -100.
  EXPECT_FLOAT_EQ(train->wheels.getRPM(), -100);
}

}  // namespace train_test
