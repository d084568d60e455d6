// The locomotive as a whole without bodies: overall condition, the percentage repair, the perk
// reserve watch, controls on autopilot and the hand-over of the parts.
#include "game/inter_scene/TransferData.h"
#include "tests/train/train_env.h"

namespace train_test {

TEST_F(TrainTest, ANewLocomotiveIsInFullCondition) {
  init();
  // The overall condition is a fraction from 0 to 1, whereas the wheel set's own getHeals runs
  // from 0 to 100.
  EXPECT_FLOAT_EQ(train->getHeals(), 1);
}

TEST_F(TrainTest, ATankWithoutCapacityCountsFull) {
  // An amount of 0 over a volume of 0 would be NaN and spoil the whole average, so such a tank has
  // to count as full.
  train->water.volume = 0;  // the record's default: no water tank
  init();
  const float h = train->getHeals();
  EXPECT_FALSE(std::isnan(h));
  EXPECT_FLOAT_EQ(h, 1);
}

TEST_F(TrainTest, PercentRepairSharesByShortfall) {
  init();
  // C = 100 + 100 + 500 + 300 + 300 + 100 = 1400.
  train->fuel.currentFuel = 400;
  train->repairPercent(10);
  EXPECT_FLOAT_EQ(train->fuel.currentFuel, 500) << "140 offered, only 100 missing: capped at full";
  train->fuel.currentFuel = 100;
  // 10 % of 1400 is 140, and the other parts are full, so the fuel receives all of it: 100 + 140 =
  // 240.
  train->repairPercent(10);
  EXPECT_FLOAT_EQ(train->fuel.currentFuel, 240) << "the only deficit takes 10 % of C";
  EXPECT_FLOAT_EQ(train->engine.heals, 100);
}

TEST_F(TrainTest, PercentRepairWithEverythingEmptyGivesEachASixth) {
  init();
  train->engine.heals = 0;
  train->filter.Heals = 0;
  train->fuel.currentFuel = 0;
  train->sand.currentSand = 0;
  train->water.currentWater = 0;
  train->wheels.wheels.assign(4, {});
  for (auto& w : train->wheels.wheels) w.heals = 0;
  // Shares follow the missing fraction of each part, not the missing units. All six are wholly
  // empty, so each gets 84 / 6 = 14. By units, fuel would get 84 x 500 / 1400 = 30 and the engine
  // only 6.
  train->repairPercent(6);  // 84 total, 14 each
  EXPECT_FLOAT_EQ(train->engine.heals, 14);
  EXPECT_FLOAT_EQ(train->fuel.currentFuel, 14);
  // Each wheel gains the full 14 points; the set's share is not divided by four.
  EXPECT_FLOAT_EQ(train->wheels.wheels[0].heals, 14);
}

TEST_F(TrainTest, PercentRepairNeverLowersAFilterAboveFull) {
  init();
  // At 103 the filter's shortfall is negative and must count as none. Otherwise its share would be
  // negative, lowering the filter and giving the fuel more than 140.
  train->filter.repair();  // 103
  train->fuel.currentFuel = 0;
  train->repairPercent(10);
  EXPECT_FLOAT_EQ(train->filter.Heals, 103);
  EXPECT_FLOAT_EQ(train->fuel.currentFuel, 140);
}

TEST_F(TrainTest, PerkReserveTriesAtEachThresholdThenEverySecond) {
  addPerk(rh::Perk_Type::RepairTrain);
  dm->Perks.perks.back().isActivePerk = true;  // fires but stays off: the crew window applies it
  init();
  std::vector<int> tries;
  auto c = dm->Perks.onPerkActive.connect([&](auto&) { tries.push_back(0); });
  std::vector<int> at;
  // Overall condition falling steadily from 1 to 0 in 100 seconds: drain every part alike.
  for (int s = 0; s <= 100; ++s) {
    // The half step keeps the condition off the exact thresholds, so float rounding cannot decide
    // a case: second 49 gives 0.505 and second 50 gives 0.495.
    const float k = 1 - (s + 0.5f) / 100.0f;
    train->engine.heals = 100 * k;
    train->filter.Heals = 100 * k;
    train->fuel.currentFuel = 500 * k;
    train->sand.currentSand = 300 * k;
    train->water.currentWater = 300 * k;
    for (auto& w : train->wheels.wheels) w.heals = 100 * k;
    const size_t before = tries.size();
    train->perkReserveStep();
    if (tries.size() > before) at.push_back(s);
  }
  // The tries fall at 0.495, 0.395 and 0.295, one for each of the thresholds 0.5, 0.4 and 0.3. The
  // assertion stops the test before the indexing below could run past the end.
  ASSERT_GE(at.size(), 4u);
  EXPECT_EQ(at[0], 50);
  EXPECT_EQ(at[1], 60);
  EXPECT_EQ(at[2], 70);
  EXPECT_EQ(at[3], 71) << "below 0.3 every second";
}

TEST_F(TrainTest, PlayerControlsDoNothingOnAutopilot) {
  init();
  train->fuel.currentFuel = 100;
  train->engine.TargetSpeed = 1;
  train->autoPilot = true;
  train->Accelerate();
  EXPECT_FALSE(fakes[0].motorOn);
  // Accelerate is ignored on autopilot but AutoBreak still reaches the motors, with the engine's
  // BreakForce of 300.
  train->AutoBreak(1, false);
  EXPECT_EQ(fakes[0].torque, 300);
  // Full throttle lowers the base friction from 1.2 to 0.6, and braking without the cars adds
  // 0.05.
  EXPECT_NEAR(fakes[0].friction, 1.2f - 0.6f + 0.05f, 1e-5) << "the brake recomputes the scripted friction";
}

TEST_F(TrainTest, AutopilotFreezesTheEngineAndTheTanks) {
  init();
  train->engine.TargetSpeed = 1;
  train->water.pressure = 1;
  train->sand.pressure = 1;
  train->autoPilot = true;
  const float fuel = train->fuel.currentFuel, water = train->water.currentWater, sand = train->sand.currentSand;
  // Off autopilot, one second at this temperature would cost 3 health, and the open valves would
  // use water and sand.
  train->engine.CurrentTemperature = 95;
  train->stepParts(1);
  EXPECT_EQ(train->engine.heals, 100) << "no heat damage";
  EXPECT_EQ(train->fuel.currentFuel, fuel);
  EXPECT_EQ(train->water.currentWater, water);
  EXPECT_EQ(train->sand.currentSand, sand);
}

TEST_F(TrainTest, TheHandOverCopiesValuesWithoutLinks) {
  init();
  auto* tdObj = world->create_object("TransferData");
  auto* td = tdObj->add_component<rh::TransferData>();
  rh::TransferData::Instance = td;
  train->id_data = 3;
  train->fuel.currentFuel = 123;
  train->saveToTransferData();
  train->fuel.currentFuel = 7;
  EXPECT_EQ(td->fuel.currentFuel, 123) << "a copy, not a reference into the scene";
  // The copies drop their pointers to the train and to the wheel scenes, which would dangle if the
  // saved data outlived those objects.
  EXPECT_EQ(*td->fuel.Train, nullptr);
  ASSERT_EQ(td->wheels.wheels.size(), 4u);
  EXPECT_EQ(*td->wheels.wheels[0].scene, nullptr);
  EXPECT_TRUE(td->train_save);
  EXPECT_FALSE(td->isDefault);
  EXPECT_EQ(td->saved_id_train, 3);
  // The fixture's TearDown does not reset this pointer, and td goes away with the world, so the
  // test clears it itself.
  rh::TransferData::Instance = nullptr;
}

TEST_F(TrainTest, ClimbEndTriesTheWheelReplacement) {
  addPerk(rh::Perk_Type::ReplaceWheel);
  init();
  train->wheels.wheels[2].heals = 0;
  // Starting a climb must not spend the perk. The replacement is tried only when the status goes
  // back to false.
  train->setUphillStatus(true);
  EXPECT_EQ(train->wheels.wheels[2].heals, 0);
  train->setUphillStatus(false);
  EXPECT_EQ(train->wheels.wheels[2].heals, 100);
}

TEST_F(TrainTest, InstanceIsClearedWhenTheLocomotiveGoes) {
  // Set by hand because the fixture does not assign it. The check comes after a world step, which
  // gives the destruction time to finish.
  rh::Train_controller::Instance = train;
  world->destroy(obj);
  world->step(1.0f / 60);
  EXPECT_EQ(rh::Train_controller::Instance, nullptr);
}

}  // namespace train_test
