// Fuel, water, sand and filter: consumption, tank masses, the empty reactions, cooling and the
// refills.
#include "tests/train/train_env.h"

namespace train_test {

using State = rh::Train_controller::state_type;

TEST_F(TrainTest, FuelBurnsInProportionToTheThrottle) {
  init();
  float mass = -1;
  train->fuel.setTankMass = [&](float m) { mass = m; };
  struct Case {
    float throttle;
    bool autopilot;
    float burnt;
  } cases[] = {{1, false, 20}, {0, false, 0}, {0.5f, false, 10}, {1, true, 0}};
  for (const auto& c : cases) {
    train->fuel.currentFuel = 500;
    train->autoPilot = c.autopilot;
    // A hundred steps of 0.1 s make 10 s, so full throttle burns 2 x 1 x 10 = 20 units and half
    // throttle burns 10. Autopilot burns none but still reports fuel.
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(train->fuel.getFuel(c.throttle, 0.1f));
    EXPECT_NEAR(500 - train->fuel.currentFuel, c.burnt, 1e-2) << "throttle " << c.throttle;
    EXPECT_NEAR(mass, train->fuel.currentFuel * 0.002f, 1e-5) << "the mass is set even on autopilot";
  }
}

TEST_F(TrainTest, AnEmptyFuelTankStopsTheDrive) {
  init();
  std::vector<float> power;
  auto c = train->PowerEvent.connect([&](float p) { power.push_back(p); });
  train->fuel.currentFuel = 0.01f;
  train->engine.TargetSpeed = 1;
  // The burn is 2 x 1 x 0.1 = 0.2, which leaves about -0.19. The emptiness check therefore takes
  // effect one call later, and fuel can be briefly negative in between.
  train->engine.setSpeed(train->fuel, 0.1f);  // burns below 0, still reports fuel
  EXPECT_LT(train->fuel.currentFuel, 0);
  // Read between the two calls, because only the second one runs without fuel and must not heat
  // the engine.
  const float T = train->engine.CurrentTemperature;
  // This call finds the tank empty: it brings the amount back to 0, drops the throttle and reports
  // -1 through PowerEvent.
  train->engine.setSpeed(train->fuel, 0.1f);
  EXPECT_EQ(train->fuel.currentFuel, 0);
  EXPECT_EQ(train->engine.TargetSpeed, 0);
  EXPECT_EQ(train->engine.CurrentTemperature, T) << "no heating without fuel";
  ASSERT_FALSE(power.empty());
  EXPECT_EQ(power.back(), -1);
}

TEST_F(TrainTest, SetTargetSpeedNeedsMoreThanOneUnitOfFuel) {
  init();
  std::vector<float> power;
  auto c = train->PowerEvent.connect([&](float p) { power.push_back(p); });
  // Exactly 1 unit is still refused, so the limit is strict. A refusal sends -1 and leaves the
  // target at 0, while an accepted request sends the throttle itself.
  train->fuel.currentFuel = 1;
  train->setTargetSpeed(0.5f);
  EXPECT_EQ(power, std::vector<float>{-1});
  EXPECT_EQ(train->engine.TargetSpeed, 0);
  train->fuel.currentFuel = 2;
  train->setTargetSpeed(0.5f);
  EXPECT_EQ(power.back(), 0.5f);
}

TEST_F(TrainTest, WaterCoolsTheEngineOrFillsIt) {
  init();
  train->water.pressure = 1;
  train->engine.CurrentTemperature = 100;
  // The drop is 3 x 2 x 100 / 200 = 3 degrees. It is proportional to the engine's temperature, so
  // the same water cools a hotter engine more.
  float used = train->water.getWater(1);  // 3 units x 2 degrees x 100/200
  EXPECT_FLOAT_EQ(used, 3);
  EXPECT_FLOAT_EQ(train->engine.CurrentTemperature, 97);
  EXPECT_FLOAT_EQ(train->water.currentWater, 297);
  // The switch changes where the water goes and not how much is drawn: both steps take 3 units,
  // from 300 to 297 and then to 294.
  train->water.useWaterTankInEngel = true;
  train->stepParts(1);
  EXPECT_FLOAT_EQ(train->water.currentWater, 294) << "still charged";
  EXPECT_FLOAT_EQ(train->engine.currentWaterInEngine, 3) << "poured into the engine instead of cooling";
}

TEST_F(TrainTest, AnEmptyWaterTankClosesItsValveOnce) {
  init();
  std::vector<float> events;
  auto c = train->WaterEvent.connect([&](float p, bool) { events.push_back(p); });
  train->water.setPressure(1, false);
  train->water.currentWater = 2;
  // At full pressure one second needs 3 units and only 2 are left, so the tank runs dry at once.
  // The remaining calls check that the reaction does not repeat.
  for (int i = 0; i < 5; ++i) train->water.getWater(1);
  EXPECT_EQ(train->water.currentWater, 0);
  EXPECT_EQ(train->water.pressure, 0) << "closed without a HUD";
  // The 1 is the opening from setPressure and the 0 is the tank closing its own valve.
  EXPECT_EQ(events, (std::vector<float>{1, 0})) << "the empty reaction runs once";
  train->water.repair();  // no locomotive record 0 in this game state: the tank's own volume
  EXPECT_EQ(train->water.currentWater, 300);
  train->water.getWater(0.1f);
  EXPECT_FALSE(train->water.soundShot) << "re-armed once the tank has water again";
}

TEST_F(TrainTest, OpeningAnEmptySandBoxOnlySounds) {
  init();
  std::vector<float> events;
  auto c = train->SandEvent.connect([&](float p, bool) { events.push_back(p); });
  train->sand.currentSand = 0;
  train->sand.setPressure(1, false);
  // The event carries the requested 1 although the valve stays at 0, so a listener cannot read the
  // resulting pressure from it.
  EXPECT_EQ(events, std::vector<float>{1});
  EXPECT_EQ(train->sand.pressure, 0);
}

TEST_F(TrainTest, SandRunsOutAndTakesItsFrictionAway) {
  init();
  float jet = -1;
  train->sand.sand_Fxes.push_back({});
  // At pressure 1 the jet runs at its full startEmission of 40, and closing the valve must bring
  // it to 0.
  train->sand.sand_Fxes.back().startEmission = 40;
  train->sand.sand_Fxes.back().setRate = [&](float r) { jet = r; };
  train->sand.setPressure(1, false);
  EXPECT_EQ(jet, 40);
  // 1.2 is the zero-throttle friction, and each 0.4 is k_Friction at full pressure.
  EXPECT_NEAR(fakes[0].friction, 1.2f + 0.4f + 0.4f, 1e-5) << "the valve's own call counts the sand twice";
  train->sand.currentSand = 0.5f;
  // Half a unit cannot last three one-second pours. Running out closes the valve, stops the jet
  // and removes both sand terms, so friction is back at 1.2.
  train->sand.pour(1);
  train->sand.pour(1);
  train->sand.pour(1);
  EXPECT_EQ(train->sand.pressure, 0);
  EXPECT_EQ(jet, 0);
  EXPECT_NEAR(fakes[0].friction, 1.2f, 1e-5);
}

TEST_F(TrainTest, BoostersMakeSandEndlessAndScaleItsFriction) {
  auto* busters = obj->add_component<rh::Busters>();
  busters->Busters_list.resize(1);
  busters->Busters_list[0].infinitySand = true;
  busters->Busters_list[0].Friction = 2;
  busters->BustActive = true;
  busters->CurrentBusterId = 0;
  train->BustersSrc = busters;
  init();
  train->sand.currentSand = 0;
  train->sand.setPressure(1, true);
  EXPECT_EQ(train->sand.pressure, 1) << "an endless box opens even when empty";
  // The booster's Friction doubles the sand term to 0.4 x 2 = 0.8, which the valve's own call
  // again counts twice.
  EXPECT_NEAR(fakes[0].friction, 1.2f + 0.8f + 0.8f, 1e-5);
  train->sand.pour(10);
  // Pouring from an endless box leaves the amount alone, so it stays at 0 and does not go
  // negative.
  EXPECT_EQ(train->sand.currentSand, 0);
  // The booster scales the friction where it is used. Writing it into k_Friction would leave the
  // sand stronger after the booster ends.
  EXPECT_EQ(train->sand.k_Friction, 0.4f);
}

TEST_F(TrainTest, FilterCoolsTowardTheAmbientTemperature) {
  init();
  struct Case {
    State state;
    float T;
    float change;
  } cases[] = {
      {State::Drive, 20, 0},                  // at ambient: nothing
      {State::Drive, 10, 2 * 10.0f / 200},    // below: warms
      {State::Drive, 120, -2 * 100.0f / 200},
      {State::Neutral, 120, -3.5f * 2 * 100.0f / 200},
      {State::Break, 120, -3.5f * 2 * 100.0f / 200},
  };
  // The change per second is 2 x (T - 20) / 200, towards the ambient TempWather of 20. At 120
  // degrees that is 1 degree while driving and 3.5 in neutral or braking.
  for (const auto& c : cases) {
    train->State = c.state;
    train->engine.CurrentTemperature = c.T;
    train->filter.cooling(train->engine, 1);
    EXPECT_NEAR(train->engine.CurrentTemperature - c.T, c.change, 1e-4) << int(c.state) << " at " << c.T;
  }
}

TEST_F(TrainTest, FilterWearsWhileMovingAndARepairGoesThreePercentAbove) {
  init();
  train->engine.CurrentSpeed = 2;
  // Ten seconds of movement cost 10 of the filter's 100 health.
  train->filter.cooling(train->engine, 10);
  EXPECT_FLOAT_EQ(train->filter.Heals, 90);
  // Below zero the filter counts as worn out: cooling stops, and the cooling call itself clears
  // ChanseRepairAvaible until a repair sets it again.
  train->filter.Heals = -1;
  const float T = train->engine.CurrentTemperature = 100;
  train->filter.cooling(train->engine, 1);
  EXPECT_EQ(train->engine.CurrentTemperature, T) << "a worn-out filter does not cool";
  EXPECT_FALSE(train->filter.ChanseRepairAvaible);
  train->filter.repair();
  // Full is 100, so code that reads Heals must cope with a value slightly above it.
  EXPECT_FLOAT_EQ(train->filter.Heals, 103);
  EXPECT_TRUE(train->filter.ChanseRepairAvaible);
}

// The record is matched by id_data, and its fuelLevel picks the entry in the fuel list: level 1
// gives 800, although the live tank's volume is 500.
TEST_F(TrainTest, TanksRefillFromTheLocomotiveRecordOrTheirOwnVolume) {
  rh::Train_data_sm rec;
  rec.id_data = 0;
  rec.fuel.resize(2);
  rec.fuel[1].volume = 800;
  rec.fuelLevel = 1;
  dm->Trains.push_back(rec);
  init();
  train->fuel.currentFuel = 3;
  train->fuel.repair();
  EXPECT_EQ(train->fuel.currentFuel, 800) << "the current level's tank, not the live one";
  train->id_data = -112;  // the tow locomotive has no record
  eng::LogCapture log;
  // Without a matching record the refill falls back to the tank's own volume of 500 and logs the
  // id it could not find.
  train->fuel.repair();
  EXPECT_EQ(train->fuel.currentFuel, 500);
  EXPECT_TRUE(log.contains("no locomotive record -112"));
}

TEST_F(TrainTest, SavedAmountsAreCheckedWhenRestored) {
  init();
  rh::Fuel saved;
  // NaN compares false with both ends of a range, so a plain clamp could let it through. It is
  // replaced by a full tank, while a negative amount becomes 0. Both cases are logged.
  saved.currentFuel = NAN;
  eng::LogCapture log;
  train->fuel.setParams(saved, true);
  EXPECT_EQ(train->fuel.currentFuel, 500);
  saved.currentFuel = -4;
  train->fuel.setParams(saved, true);
  EXPECT_EQ(train->fuel.currentFuel, 0);
  EXPECT_EQ(log.count("outside 0..500"), 2);
}

}  // namespace train_test
