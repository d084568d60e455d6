// The engine model: heat damage bands, heat traction, the governor under a booster, the
// overheat perk, water in the engine, the explosion and the wheel-radius derivation.
#include "tests/train/train_env.h"

namespace train_test {

using State = rh::Train_controller::state_type;

// The upper edge belongs to the lower band: 80 degrees costs nothing and 90 still costs 1 health
// per second. One 0.5 s update takes half of c.loss, so 140 degrees costs 1.5.
TEST_F(TrainTest, EngineHeatDamageFollowsTheTwoBands) {
  init();
  struct Case {
    float T;
    float loss;  // health per second
  } cases[] = {{80, 0}, {80.01f, 1}, {90, 1}, {90.5f, 3}, {140, 3}};
  for (const auto& c : cases) {
    train->engine.heals = 100;
    train->engine.CurrentTemperature = c.T;
    train->engine.update(0.5f);
    EXPECT_NEAR(100 - train->engine.heals, c.loss * 0.5f, 1e-4) << "at " << c.T << " degrees";
  }
}

TEST_F(TrainTest, HeatTractionKeepsItsLastValueBelowSixty) {
  init();
  train->engine.CurrentTemperature = 61;
  train->engine.update(0.01f);
  EXPECT_FLOAT_EQ(train->engine.bonusAccelerate, 2);  // (61 - 60) x 200 / 100
  // Dropping under 60 does not reset the bonus. Without the cut-off, 59 degrees would give (59 -
  // 60) x 200 / 100 = -2 and weaken the engine.
  train->engine.CurrentTemperature = 59;
  train->engine.update(0.01f);
  EXPECT_FLOAT_EQ(train->engine.bonusAccelerate, 2);
  // The kept bonus is added to the tuned AccelerateForce: 200 + 2.
  EXPECT_FLOAT_EQ(train->engine.getAccelerateForce(), 202);
}

TEST_F(TrainTest, GovernorDrivesBelowTargetAndRollsAbove) {
  init();
  train->fuel.currentFuel = 100;
  train->engine.TargetSpeed = 0.5f;  // 18 km/h of 36
  train->engine.CurrentSpeedKMH = 17;
  train->engine.update(0.01f);
  EXPECT_EQ(train->State, State::Drive);
  EXPECT_LT(fakes[0].speed, 0) << "forward drive turns the motors at negative speed";
  // 17 and 19 sit either side of the 18 km/h target, so the same throttle first drives and then
  // rolls.
  train->engine.CurrentSpeedKMH = 19;
  train->engine.update(0.01f);
  EXPECT_EQ(train->State, State::Neutral);
  EXPECT_EQ(fakes[0].speed, 0);
  // Neutral still sends a motor command: speed 0 with the small NeutralBreakForce, which drags on
  // the wheels instead of letting them spin freely.
  EXPECT_EQ(fakes[0].torque, train->engine.NeutralBreakForce);
}

TEST_F(TrainTest, BoosterSpeedScalesTheGovernorOnly) {
  auto* busters = obj->add_component<rh::Busters>();
  busters->Busters_list.resize(3);
  busters->Busters_list[2].Speed = 2;
  busters->BustActive = true;
  busters->CurrentBusterId = 2;
  train->BustersSrc = busters;
  init();
  train->fuel.currentFuel = 100;
  train->engine.TargetSpeed = 1;
  // The booster's Speed of 2 lifts the target from 36 to 72 km/h. Without it, 50 would be over the
  // target and the engine would roll in neutral.
  train->engine.CurrentSpeedKMH = 50;  // above 36, below 72
  train->engine.update(0.01f);
  EXPECT_EQ(train->State, State::Drive);
  // The factor goes into the comparison and is not written back to MaxSpeedKMH.
  EXPECT_FLOAT_EQ(train->engine.MaxSpeedKMH, 36);
}

TEST_F(TrainTest, AntiOverheatPerkHoldsTheTemperatureBelowTheDamageBand) {
  addPerk(rh::Perk_Type::AntiOverheat);
  init();
  train->engine.CurrentTemperature = 95;
  train->engine.update(0.1f);
  EXPECT_FLOAT_EQ(train->engine.CurrentTemperature, 80);
  // At 95 degrees this 0.1 s update would have cost 0.3 health. None is lost, because the perk
  // brings the engine to 80, the last temperature without damage.
  EXPECT_FLOAT_EQ(train->engine.heals, 100);
  EXPECT_FALSE(train->engine.OneTime) << "tried once; again only after falling below max - 30";
  // With maxTemperature 100 the perk re-arms below 70, so 69 is just far enough.
  train->engine.CurrentTemperature = 69;
  train->engine.update(0.1f);
  EXPECT_TRUE(train->engine.OneTime);
}

TEST_F(TrainTest, WaterInTheEngineIsCutToFifteenAtACost) {
  train->water.useWaterTankInEngel = true;
  train->engine.DemagePer100L = 4;
  init();
  train->engine.currentWaterInEngine = 20;
  train->engine.update(0.5f);
  EXPECT_FLOAT_EQ(train->engine.currentWaterInEngine, 15);
  // The cost is DemagePer100L times the step, 4 x 0.5 = 2, and does not scale with the 5 units cut
  // off.
  EXPECT_FLOAT_EQ(train->engine.heals, 98);
}

TEST_F(TrainTest, ColdWaterOnAColdEngineHurtsIt) {
  init();
  train->engine.CurrentTemperature = 20;  // below tempDamagWater 25
  train->water.pressure = 0.5f;
  train->water.damagePerSec = 2;
  // The loss is pressure x damagePerSec x time: 0.5 x 2 x 1 = 1 health.
  train->engine.update(1);
  EXPECT_FLOAT_EQ(train->engine.heals, 99);
}

TEST_F(TrainTest, EngineExplodesOnceRefusesThrottleAndRecoversOnRepair) {
  init();
  eng::LogCapture log;
  int bangs = 0;
  auto c = train->EngineBangEvent.connect([&] { ++bangs; });
  std::vector<float> power;
  auto pc = train->PowerEvent.connect([&](float p) { power.push_back(p); });
  train->engine.heals = 0.5f;
  train->engine.CurrentTemperature = 95;
  // Each update at 95 degrees takes 1.5 health, so the first already carries 0.5 below zero. The
  // other nine show that the bang and its log line are not repeated.
  for (int i = 0; i < 10; ++i) train->engine.update(0.5f);
  EXPECT_EQ(bangs, 1);
  EXPECT_EQ(log.count("Взрыв"), 1);
  EXPECT_TRUE(train->engine.crash);
  EXPECT_LT(train->engine.heals, 0) << "heat damage is not clamped";
  // The tank gets fuel so that the refusal below can only come from the exploded engine.
  train->fuel.currentFuel = 100;
  train->setTargetSpeed(1);
  EXPECT_EQ(power.back(), -1);
  EXPECT_EQ(train->engine.TargetSpeed, 0);
  train->engine.repair();
  // Cooled below the damage bands, so the update that follows the repair does not start wearing
  // the engine again.
  train->engine.CurrentTemperature = 40;
  train->engine.update(0.01f);
  EXPECT_FALSE(train->engine.crash);
}

TEST_F(TrainTest, TopMotorSpeedComesFromTheFirstWheelAndTheScale) {
  obj->set_local_scale({2, 2, 1});
  init();
  // 36 km/h on a wheel of radius 0.5 at scale 2: 10 u/s over 2 pi units is 1.59 turns, 573 deg/s.
  EXPECT_NEAR(train->engine.MaxSpeed, 36 / (0.5f * 2 * 6.2831855f) * 100, 1e-3);
  // Setup order matters here: the wheels use the template's 100 deg/s, which gives about 0.87,
  // while the engine ends up with 573. Deriving the engine's speed first would raise the slide
  // limit almost sixfold.
  EXPECT_NEAR(train->wheels.maxVelocity_wheel, 100.0f / 360 * 0.5f * 2 * 3.1415927f, 1e-5)
      << "the wheels measure slide against the template's MaxSpeed, read before the engine derives it";
}

TEST_F(TrainTest, ALocomotiveWithoutWheelsKeepsItsMaxSpeed) {
  // Cleared before init, because the top speed is derived there from the first wheel. With no
  // wheels the averages must also return 0 rather than divide by a count of zero.
  train->wheels.suspension->clear();
  eng::LogCapture log;
  init();
  EXPECT_EQ(train->engine.MaxSpeed, 100);
  EXPECT_EQ(train->wheels.getRPM(), 0);
  EXPECT_EQ(train->wheels.getHeals(), 0);
  EXPECT_TRUE(log.contains("no wheel radius"));
}

}  // namespace train_test
