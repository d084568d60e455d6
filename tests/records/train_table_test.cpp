// Locomotive levels, bar values, weight limits, the load merge, and the economy table's prices.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/Data_manager/types/TableVar_data_sm.h"
#include "game/Data_manager/types/Train/Train_data_sm.h"
#include "records_env.h"

namespace {

using rh::Detail_type;

// Checks how a locomotive record turns stored levels into table lookups, bar values, weight limits
// and prices, including levels outside the tables. This helper gives the six part tables the same
// number of records and fills in only acceleration (0, 5, 10...) and fuel volume (0, 300, 600...).
// Tests then set levels and single records before calling the getters. The price tests hand such a
// record to the economy table, which multiplies a base price by a level factor.
rh::Train_data_sm train_with_levels(int records_each) {
  rh::Train_data_sm t;
  t.engine.resize(size_t(records_each));
  t.wheels.resize(size_t(records_each));
  t.filter.resize(size_t(records_each));
  t.water.resize(size_t(records_each));
  t.sand.resize(size_t(records_each));
  t.fuel.resize(size_t(records_each));
  for (int i = 0; i < records_each; ++i) {
    t.engine[size_t(i)].AccelerateForce = 5.0f * float(i);
    t.fuel[size_t(i)].volume = 300.0f * float(i);
  }
  return t;
}

// Level -1 asks for the current level, so it is not clamped to the first record as -5 is. An
// unknown part type gives -1, while a known part with no records gives 0.
TEST_F(RecordsTest, SliderValuesClampTheLevelToTheTable) {
  rh::Train_data_sm t = train_with_levels(4);
  // The helper left 10 here, which would give 10 / 25 = 0.4; 12.5 gives the 0.5 expected for the
  // current level.
  t.engine[2].AccelerateForce = 12.5f;
  t.engineLevel = 2;
  struct Case {
    Detail_type type;
    int level;
    float value;
  } cases[] = {
      {Detail_type::engine, -1, 0.5f},  // current level
      {Detail_type::engine, 3, 0.6f},   // 15 / 25
      {Detail_type::engine, 99, 0.6f},  // beyond the table: the last record
      {Detail_type::engine, -5, 0.0f},  // below: the first
      {Detail_type::fuel, 3, 0.6f},     // 900 / 1500
      {Detail_type(9), 0, -1.0f},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(t.getSliderValue(c.type, c.level), c.value) << int(c.type) << "/" << c.level;
  // Added levels count from engineLevel 2: 2 + 1 reads record 3, and 2 + 50 stops at the same
  // record.
  EXPECT_FLOAT_EQ(t.getSliderValueAddLevel(Detail_type::engine, 1), 0.6f);
  EXPECT_FLOAT_EQ(t.getSliderValueAddLevel(Detail_type::engine, 50), 0.6f);
  EXPECT_FLOAT_EQ(t.getSliderValueAddLevel(Detail_type(7), 1), -1.0f);
  rh::Train_data_sm empty;
  EXPECT_EQ(empty.getSliderValue(Detail_type::engine, -1), 0);
}

TEST_F(RecordsTest, PartLevelsAndUpgrades) {
  rh::Train_data_sm t = train_with_levels(3);
  t.level = 2;
  t.engineLevel = 2;
  t.wheelsLevel = 1;
  t.filterLevel = 2;
  t.waterLevel = 2;
  t.sandLevel = 2;
  t.fuelLevel = 2;
  // Without a part the call gives 3 for a stored level of 2; with a part it gives the stored index
  // itself. The maximum is the record count, 3, so the last usable index is 2.
  EXPECT_EQ(t.getCurrentLevel(), 3);
  EXPECT_EQ(t.getCurrentLevel(Detail_type::wheels), 1);
  EXPECT_EQ(t.getCurrentLevel(Detail_type(6)), -1);
  EXPECT_EQ(t.getMaxLevel(Detail_type::sand), 3);
  EXPECT_EQ(t.getMaxLevel(Detail_type(-1)), -1);
  EXPECT_FALSE(t.isUpgradeAvaible(Detail_type::engine));
  EXPECT_FALSE(t.detail_upgrade(Detail_type::engine));
  EXPECT_EQ(t.engineLevel, 2);
  // One part below its last record is enough for the call without a part. Raising the wheels from
  // 1 to 2 uses up that last upgrade, so the same call then turns false.
  EXPECT_TRUE(t.isUpgradeAvaible());
  EXPECT_TRUE(t.detail_upgrade(Detail_type::wheels));
  EXPECT_EQ(t.wheelsLevel, 2);
  EXPECT_FALSE(t.isUpgradeAvaible());
  EXPECT_FALSE(t.detail_upgrade(Detail_type(12)));
}

TEST_F(RecordsTest, TuningOfACorruptLevelIsReadInsideTheTable) {
  rh::Train_data_sm t = train_with_levels(3);
  // Different values at the two ends show which record was read: 1000 lands on index 2 and -4 on
  // index 0.
  t.engine[0].BreakForce = 1;
  t.engine[2].BreakForce = 3;
  t.engineLevel = 1000;
  EXPECT_EQ(t.GetEngine().BreakForce, 3);
  t.engineLevel = -4;
  EXPECT_EQ(t.GetEngine().BreakForce, 1);
  rh::Train_data_sm empty;
  empty.sandLevel = 2;
  EXPECT_EQ(empty.GetSand(), rh::Sand_data_sm{});
}

// Only tuning values are overwritten. The live part's heals and currentWater have to survive the
// switch, and the returned reference is the object passed in.
TEST_F(RecordsTest, SwitchDataCopiesTheTuningIntoTheLivePart) {
  rh::Engine_data_sm e;
  e.AccelerateForce = 11;
  e.MinMaxFriction = {0.5f, 50};
  e.maxTemperature = 120;
  rh::Engine live;
  live.heals = 33;
  rh::Engine& same = e.SwitchData(live);
  EXPECT_EQ(&same, &live);
  EXPECT_EQ(live.AccelerateForce, 11);
  EXPECT_EQ(live.MinMaxFriction, eng::Vec2(0.5f, 50));
  EXPECT_EQ(live.maxTemperature, 120);
  EXPECT_EQ(live.heals, 33);
  rh::Water_data_sm w;
  w.volume = 900;
  w.tempDamagWater = 12;
  rh::Water water;
  water.currentWater = 5;
  w.SwitchData(water);
  EXPECT_EQ(water.volume, 900);
  EXPECT_EQ(water.tempDamagWater, 12);
  EXPECT_EQ(water.currentWater, 5);
}

TEST_F(RecordsTest, WeightLimitsFollowTheShareOfUpgrades) {
  rh::Train_data_sm t = train_with_levels(5);
  t.Weight = {rh::Weight_data_sm{3, 10, 20, 0.001f}, rh::Weight_data_sm{3, 20, 40, 0.011f}};
  rh::Weight_data_sm w = t.GetWeight();
  EXPECT_EQ(w.normal_weight, 10);
  EXPECT_EQ(w.max_weight, 20);
  EXPECT_FLOAT_EQ(w.min_k_all_friction, 0.001f);
  EXPECT_EQ(w.level, 0);
  // The levels add up to 6 x 4 = 24 and the divisor is the record total, 6 x 5 = 30, so the share
  // is 0.8 even with each part on its last record. The limits lie that far between the two
  // entries: 10 + 0.8 x 10 = 18 and 20 + 0.8 x 20 = 36.
  t.engineLevel = t.wheelsLevel = t.filterLevel = t.waterLevel = t.sandLevel = t.fuelLevel = 4;
  w = t.GetWeight();  // 24 / 30
  EXPECT_FLOAT_EQ(w.normal_weight, 18);
  EXPECT_FLOAT_EQ(w.max_weight, 36);
  EXPECT_EQ(t.Weight[0].normal_weight, 10);  // the list is not changed
  t.engineLevel = 1000;                      // corrupt: the share stops at the last entry
  EXPECT_FLOAT_EQ(t.GetWeight().max_weight, 40);
  rh::Train_data_sm none;
  EXPECT_EQ(none.GetWeight(), rh::Weight_data_sm{});
}

TEST_F(RecordsTest, LoadMergeTakesLevelsOwnershipAndMatchingPaint) {
  rh::Train_data_sm design;
  design.ColorBodyStandart = {1, 0, 0, 1};
  design.ColorSmokeStandart = {0, 0, 0, 0.5f};
  design.name = "design";
  rh::Train_data_sm saved;
  saved.engineLevel = 3;
  saved.sandLevel = 1;
  saved.isOpen = true;
  saved.name = "saved";
  saved.ColorBody = {0, 1, 0, 0.5f};   // alpha differs from the standard: replaced
  saved.ColorSmoke = {0, 0, 1, 0.5f};  // same alpha: taken
  // A saved colour is taken only if its alpha equals the design's standard; otherwise the whole
  // standard colour is used, not just its alpha.
  design.setParams(saved);
  EXPECT_EQ(design.engineLevel, 3);
  EXPECT_EQ(design.sandLevel, 1);
  EXPECT_TRUE(design.isOpen);
  EXPECT_EQ(design.name, "design");
  EXPECT_EQ(design.ColorBody, eng::Color(1, 0, 0, 1));
  EXPECT_EQ(design.ColorSmoke, eng::Color(0, 0, 1, 0.5f));
}

// ---- economy table ----

class TableTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    table.EngineRepair = 100;
    table.WheelsRepair = 10;
    table.repairTrainKlevel = {0, 1, 1.41f, 1.73f};
    table.EngineUpgrade = 50;
    table.upgradeTrainKlevel = {1, 2, 3};
    train = train_with_levels(3);
    train.level = 1;
    train.engineLevel = 1;
  }
  rh::TableVar_data_sm table;
  rh::Train_data_sm train;
};

TEST_F(TableTest, RepairPricesRoundUpAndStoreLocomotivesPayAShare) {
  // The factor index is the locomotive level plus the part level: 1 + 1 picks 1.41 for the engine,
  // 1 + 0 picks 1 for the wheels.
  EXPECT_EQ(table.getCostsRepairEngine(train), 141);
  EXPECT_EQ(table.getCostRepair(Detail_type::engine, train), 141);
  EXPECT_EQ(table.getCostRepair(Detail_type::wheels, train), 10);
  EXPECT_EQ(table.getCostRepair(Detail_type(9), train), 0);
  train.isDonut = true;
  // Half of 141 is 70.5, which rounds up to 71.
  EXPECT_EQ(table.getCostRepair(Detail_type::engine, train), 71);
}

TEST_F(TableTest, UpgradePriceIsTheOneOfTheCurrentLevel) {
  EXPECT_EQ(table.getCostsUpgradeEngine(train), 150);  // 50 x table[1 + 1]
  EXPECT_EQ(table.getCostsUpgrade(Detail_type::engine, train), 150);
  // The flag that lowers repair prices leaves upgrade prices alone.
  train.isDonut = true;
  EXPECT_EQ(table.getCostsUpgrade(Detail_type::engine, train), 150);
  EXPECT_EQ(table.getCostsUpgrade(Detail_type(9), train), 0);
}

TEST_F(TableTest, PricesNeverReadOutsideTheTablesNorConvertBadNumbers) {
  // The sums 5 + 9 and -3 - 2 fall outside the four factors and read 1.73 and 0. A product such as
  // 1e20 x 1.41 has to be limited before conversion, because converting an out-of-range float to
  // an integer is undefined in C++.
  struct Case {
    const char* what;
    int train_level, engine_level;
    float base;
    int price;
  } cases[] = {
      {"level beyond the table reads the last factor", 5, 9, 100, 173},
      {"negative level reads the first factor", -3, -2, 100, 0},
      {"overflowing product is clamped", 1, 1, 1e20f, std::numeric_limits<int32_t>::max()},
      {"infinite product gives 0", 1, 1, std::numeric_limits<float>::infinity(), 0},
  };
  for (const auto& c : cases) {
    train.level = c.train_level;
    train.engineLevel = c.engine_level;
    table.EngineRepair = c.base;
    EXPECT_EQ(table.getCostsRepairEngine(train), c.price) << c.what;
  }
  table.repairTrainKlevel.clear();
  EXPECT_EQ(table.getCostsRepairEngine(train), 0);
  // A sum that wrapped to -2 would pick the first factor and give 50; the last factor, 3, gives 50
  // x 3 = 150.
  train.level = std::numeric_limits<int32_t>::max();
  train.engineLevel = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(table.getCostsUpgradeEngine(train), 150);  // no integer overflow in the sum
}

TEST_F(TableTest, StationProgressPerCar) {
  rh::TableVar_data_sm t;
  EXPECT_EQ(t.calcRepairStantion(0), 5);  // the defaults reach 0 / 0: no bonus, no NaN
  // With k3 at 0 and k4 at 1 the results fit 5 plus the rounded value of k1 x n / (k2 + n). For k2
  // = 3 and n = 3 that is 30 / 6 = 5, so 10 in all.
  t.k1 = 10;
  t.k2 = 2;
  t.k3 = 0;
  t.k4 = 1;
  EXPECT_EQ(t.calcRepairStantion(0), 5);
  EXPECT_EQ(t.calcRepairStantion(2), 10);  // 10 x 2 / 4 = 5
  t.k2 = 3;
  EXPECT_EQ(t.calcRepairStantion(1), 7);   // 2.5 rounds to 2
  EXPECT_EQ(t.calcRepairStantion(3), 10);  // 5
  t.k1 = 1e30f;
  t.k2 = 0;
  float huge = t.calcRepairStantion(1);
  EXPECT_TRUE(std::isfinite(huge));
  EXPECT_GT(huge, 1e9f);
}

// Each entry from index 1 on becomes its index raised to the exponent: 3 squared is 9, and 4 to
// the power 0.5 is 2. Entry 0 keeps its value, and the vector's existing length decides how far
// the table is filled.
TEST_F(TableTest, CalcFillsTheLevelFactorTables) {
  rh::TableVar_data_sm t;
  t.kRepairK1 = 2;
  t.kUpgradeK1 = 0.5f;
  t.repairTrainKlevel = {7, 0, 0, 0};
  t.upgradeTrainKlevel = {3, 0, 0, 0, 0};
  t.calc();
  EXPECT_EQ(t.repairTrainKlevel, (std::vector<float>{7, 1, 4, 9}));
  EXPECT_FLOAT_EQ(t.upgradeTrainKlevel[4], 2);
  EXPECT_EQ(t.upgradeTrainKlevel[0], 3);
}

}  // namespace
