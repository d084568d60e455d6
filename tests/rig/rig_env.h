#pragma once
// The locomotive rig in a test: the shipped content pack, a world of its own (current while the
// test runs), a seeded random source, and helpers that drive the rig like the driving HUD does.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/localization/localization.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/services/analytics.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Data_manager/Game_clock.h"
#include "game/content/ContentPack.h"
#include "game/gameplay/Train/TrainCar_controller.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/Train/Train_rig.h"
#include "game/gameplay/TowTrain.h"

namespace rig_test {

inline const std::filesystem::path kData = std::filesystem::path(RAILHAUL_SOURCE_DIR) / "data";
constexpr float kFrame = 1.0f / 60;

inline const rh::ContentPack& pack() {
  static rh::ContentPack p = [] {
    rh::ContentPack out;
    std::vector<std::string> problems;
    rh::ContentPack::read(kData / "content", out, problems);
    return out;
  }();
  return p;
}

using State = rh::Train_controller::state_type;

class RigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::install_analytics(&analytics);
    rh::install_game_clock(&clock);
    eng::install_localization(&loc);
    eng::random().seed(4242);
    rh::TowTrain::Instance = nullptr;
    eng::paths::set_content_dir(kData);
    world = std::make_unique<eng::World>();  // current while it lives
    dm = std::make_unique<rh::Data_manager>();
    rh::Data_manager::Instance = dm.get();
  }
  void TearDown() override {
    world.reset();
    dm.reset();
    eng::install_localization(nullptr);
    rh::install_game_clock(nullptr);
    eng::install_analytics(nullptr);
  }

  // Sparrow (or locomotive `id`) at `level` with `cars` full cars of car 0.
  rh::Train_rig build(int level, int cars, int id = 0, float start_x = 0) {
    rh::Train_rig::Options o;
    o.locomotive = pack().Trains[size_t(id)];
    o.level = level;
    o.car = pack().TrainCars[0];
    o.cars = cars;
    o.load = pack().Table.MaxWeightCargoInOneCar;
    o.start_x = start_x;
    rh::Train_rig rig = rh::Train_rig::build(o);
    train = rig.train;
    EXPECT_NE(train, nullptr);
    // Let it settle on its springs, then hand it to the driver.
    for (int i = 0; i < 60; ++i) world->step(kFrame);
    train->isInit = true;
    return rig;
  }
  int maxCars(int level, int id = 0) {
    rh::Train_data_sm r = pack().Trains[size_t(id)];
    r.wheelsLevel = r.engineLevel = r.filterLevel = r.waterLevel = r.sandLevel = r.fuelLevel = level;
    const auto& car = rh::Train_rig::carsForMaxWeight;
    return car(r, 1.5f + pack().Table.MaxWeightCargoInOneCar);
  }
  // The HUD's force lever: drive at a throttle, brake, or roll.
  void drive(float throttle) {
    train->setState(State::Drive);
    train->setTargetSpeed(throttle);
    train->Accelerate();
  }
  void brake(float force, bool cars) {
    train->setTargetSpeed(0);
    train->setState(State::Break);
    train->Break(force, cars);
  }
  void run(float seconds) {
    const int frames = int(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) world->step(kFrame);
  }
  float x() const { return train->Train_rb->position().x; }
  float vx() const { return train->Train_rb->velocity().x; }

  eng::AnalyticsRecorder analytics;
  rh::Manual_game_clock clock;
  eng::Localization loc;
  std::unique_ptr<eng::World> world;
  std::unique_ptr<rh::Data_manager> dm;
  rh::Train_controller* train = nullptr;
};

}  // namespace rig_test
