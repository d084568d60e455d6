// Queries of the game state and the live locomotive's part state.
#include <cmath>

#include "game/Data_manager/Live_train.h"
#include "state_env.h"

namespace state_test {
namespace {

// A locomotive as the run builds it.
struct FakeTrain : eng::Component, rh::Live_train {
  int32_t id = 0;
  size_t wheel_count = 2;
  rh::Engine engine;
  // The counter and the two copies below record what load_parts was given, so a test can tell
  // which source the game state chose.
  int loads = 0;
  rh::Engine loaded_engine;
  float loaded_fuel = -1;

  const eng::Object& live_object() const override { return *this; }
  int32_t live_id_data() const override { return id; }
  size_t live_wheel_count() const override { return wheel_count; }
  void save_parts(rh::Engine& e, rh::Wheels& w, rh::Water&, rh::Filter&, rh::Fuel& f, rh::Sand&) const override {
    e = engine;
    w.wheels.assign(wheel_count, rh::Wheels::Wheel{});
    // A fixed mark, different from the 7 and 99 the test puts elsewhere: 33 in a saved state can
    // only have come from the live locomotive.
    f.currentFuel = 33;
  }
  void load_parts(const rh::Engine& e, const rh::Wheels&, const rh::Water&, const rh::Filter&, const rh::Fuel& f,
                  const rh::Sand&) override {
    ++loads;
    loaded_engine = e;
    loaded_fuel = f.currentFuel;
  }
  std::vector<rh::TrainCar_cargo_settings> save_cars() const override {
    rh::TrainCar_cargo_settings c;
    c.trainCar_id_data = 1;
    c.isAddmission = true;
    return {c, c};
  }
};

TEST_F(StateTest, Queries) {
  open("Splash");
  rh::Data_manager& d = dm();
  d.Player.id_data = -1;
  ASSERT_NE(d.GetTrain(-1), nullptr);
  // An id of -1 still yields locomotive 0, while an unknown id such as 7 yields null.
  EXPECT_EQ(d.GetTrain(-1)->id_data, 0);
  EXPECT_EQ(d.GetTrain(7), nullptr);

  d.Stantions[0].progress = 10;
  d.Stantions[1].progress = NAN;
  d.Stantions[2].progress = 30;
  eng::LogCapture log;
  // The 20 is (10 + 30) / 2: the NaN station is left out of the divisor as well as the sum, since
  // counting it as zero would give 40 / 3, about 13.3. The call also resets that station to 0 and
  // stores the result in the region.
  EXPECT_FLOAT_EQ(d.getRegionProgress(0), 20);
  EXPECT_TRUE(log.contains("Станция 1 прогресс NAN!"));
  EXPECT_FLOAT_EQ(d.Stantions[1].progress, 0);
  EXPECT_FLOAT_EQ(d.Regions[0].progress, 20);
  EXPECT_FLOAT_EQ(d.getRegionProgress(5), -1);
  EXPECT_EQ(d.getCountStantionInRegion(1), 3);

  // Garage order is 2, 1, 0; locomotive 0 is owned.
  EXPECT_EQ(d.getNextTrain(), 2);
  // A locomotive marked this way is passed over, so the next in garage order is offered.
  d.Trains[2].isDonut = true;
  EXPECT_EQ(d.getNextTrain(), 1);
  int opened = -1;
  auto c = d.onTrainAvaibleUpdate.connect([&](int id) { opened = id; });
  d.openTrain(1);
  EXPECT_EQ(opened, 1);
  // Nothing is left to offer: 0 was owned, 1 has just been opened and 2 is passed over, which
  // gives -1.
  EXPECT_EQ(d.getNextTrain(), -1);

  EXPECT_FALSE(d.isPaintExecute());
  d.Trains[1].ColorBody.r = 0.5f;
  EXPECT_TRUE(d.isPaintExecute());
}

TEST_F(StateTest, OpenNextRegionOpensOneAtATime) {
  open("Splash");
  rh::Data_manager& d = dm();
  d.Regions[0].progress = 61;  // cap 100
  d.OpenNextRegion();
  EXPECT_TRUE(d.Regions[2].isActive);
  EXPECT_FALSE(d.Regions[6].isActive);
  // No progress changes between the two calls, so region 6 was held back only because one call
  // opens one region.
  d.OpenNextRegion();
  EXPECT_TRUE(d.Regions[6].isActive);
  EXPECT_FALSE(d.Regions[3].isActive) << "region 6 has no progress yet";
  ASSERT_EQ(analytics.events.size(), 2u);
  EXPECT_EQ(analytics.events[0].name, "Open_region");
  EXPECT_EQ(analytics.events[0].params, eng::Json::parse(R"({"region_id":2})"));
  EXPECT_EQ(analytics.events[1].params, eng::Json::parse(R"({"region_id":6})"));
}

TEST_F(StateTest, LowMemoryReportsTheScene) {
  open("Gameplay");
  dm().lowMemoryCallBack();
  ASSERT_EQ(analytics.events.size(), 1u);
  EXPECT_EQ(analytics.events[0].name, "low_memory");
  EXPECT_EQ(analytics.events[0].params, eng::Json::parse(R"({"scene":"Gameplay"})"));
}

TEST_F(StateTest, LiveTrainPartStateRules) {
  open("Splash");
  rh::Data_manager& d = dm();
  auto* train = world->create_object("train")->add_component<FakeTrain>();
  d.Player.id_data = 1;
  // Two wheels, as many as FakeTrain reports, so that the differing id is the only reason for the
  // first setTrain to load nothing.
  d.Player.wheels.wheels.assign(2, {});
  d.Player.engine.CurrentTemperature = 50;
  d.Player.fuel.currentFuel = 7;

  train->id = 0;
  eng::LogCapture log;
  d.setTrain(train);
  EXPECT_EQ(train->loads, 0);
  EXPECT_TRUE(log.contains("Параметры поезда НЕ загружены"));

  train->id = 1;
  d.setTrain(train);
  EXPECT_EQ(train->loads, 1);
  EXPECT_FLOAT_EQ(train->loaded_engine.CurrentTemperature, 50) << "the player's part state";

  // A restart: the hand-off record's saved train, not the player's.
  td().isLoadRestart = true;
  td().train_save = true;
  td().saved_id_train = 1;
  td().wheels.wheels.assign(2, {});
  // The record holds 99 and the player 7, so the fuel handed over shows which of the two was used.
  td().fuel.currentFuel = 99;
  d.setTrain(train);
  EXPECT_EQ(train->loads, 2);
  EXPECT_FLOAT_EQ(train->loaded_fuel, 99);
  td().restartApplied();
  d.setTrain(train);
  EXPECT_FLOAT_EQ(train->loaded_fuel, 7) << "after the run applied the restart, the player's state counts again";

  // A save during the run takes the live parts and cars.
  train->engine.CurrentTemperature = 88;
  // The save first pulls the live parts into the player's state and the hand-off record, which is
  // why the 7 set above turns into FakeTrain's 33.
  d.SaveJson();
  EXPECT_FLOAT_EQ(d.Player.engine.CurrentTemperature, 88);
  EXPECT_FLOAT_EQ(d.Player.fuel.currentFuel, 33);
  EXPECT_EQ(td().TrainCars.size(), 2u);
  EXPECT_TRUE(td().train_save);
  EXPECT_FLOAT_EQ(td().engine.CurrentTemperature, 88);

  // Once the run's scene is gone the locomotive is no longer read.
  world->destroy(&train->game_object());
  // The destruction has taken effect after this frame, and only then is Train() expected to be
  // null.
  frames(1);
  EXPECT_EQ(d.Train(), nullptr);
  // FakeTrain has id 1 and two cars, so an id of 2 and an empty car list that survive the save
  // show that nothing was read from it.
  d.Player.id_data = 2;
  td().TrainCars.clear();
  d.SaveJson();
  EXPECT_EQ(d.Player.id_data, 2);
  EXPECT_TRUE(td().TrainCars.empty());
}

}  // namespace
}  // namespace state_test
