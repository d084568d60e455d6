#pragma once
// A locomotive model without physics for the part tests: a game state with a perk table, a
// world holding one Train_controller whose driven wheels are fakes (a spin and a slide the test
// sets, and what the wheel set last wrote to them).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/localization/localization.h"
#include "engine/services/analytics.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Data_manager/Game_clock.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/TowTrain.h"

namespace train_test {

struct FakeWheel : rh::Wheel_scene {
  float speed = 0, torque = 0, friction = 0;
  bool motorOn = false, broken = false, sparksOff = false;
  float spin = 0;   // angular velocity the body reports
  float slide = 0;  // what the spark probe measures
  float r = 0.5f;
  bool sprite = true;
  eng::Color tint = eng::Color::white();
  float sparkDelta = -1;

  void setMotor(float s, float t) override {
    speed = s;
    torque = t;
    motorOn = true;
  }
  void setFriction(float f) override { friction = f; }
  void setBroken(bool b) override { broken = b; }
  float angularVelocity() const override { return spin; }
  float radius() const override { return r; }
  void sparkInit(float d) override { sparkDelta = d; }
  float sparkIteration() override {
    sparksOff = false;
    return slide;
  }
  void sparkOff() override { sparksOff = true; }
  bool hasRenderer() const override { return sprite; }
  eng::Color color() const override { return tint; }
  void setColor(const eng::Color& c) override { tint = c; }
};

class TrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::install_analytics(&analytics);
    rh::install_game_clock(&clock);
    eng::install_localization(&loc);
    eng::random().seed(777);
    rh::TowTrain::Instance = nullptr;
    dm = std::make_unique<rh::Data_manager>();
    rh::Data_manager::Instance = dm.get();
    world = std::make_unique<eng::World>();
    obj = world->create_object("Locomotive");
    train = obj->add_component<rh::Train_controller>();
    fakes.resize(4);
    for (auto& f : fakes) train->wheels.suspension->push_back(&f);
    tune(*train);
  }
  void TearDown() override {
    world.reset();
    dm.reset();
    rh::TowTrain::Instance = nullptr;
    eng::install_localization(nullptr);
    rh::install_game_clock(nullptr);
    eng::install_analytics(nullptr);
  }

  // A small locomotive's tuning, as the assembly copies it from the records.
  static void tune(rh::Train_controller& t) {
    auto& e = t.engine;
    e.AccelerateForce = 200;
    e.BreakForce = 300;
    e.NeutralBreakForce = 20;
    e.MinMaxFriction = {0.6f, 1.2f};
    e.MaxSpeedKMH = 36;
    e.maxTemperature = 100;
    e.TemperaturePerSec = 1;
    t.wheels.BrokenWheelColor = {0.25f, 0.25f, 0.25f, 1};
    t.fuel.volume = 500;
    t.fuel.fuelPerSec = 2;
    t.water.volume = 300;
    t.water.waterPerSec = 3;
    t.water.k_Temperature = 2;
    t.sand.volume = 300;
    t.sand.k_Friction = 0.4f;
    t.filter.temperaturePerSec = 2;
    t.filter.TempWather = 20;
  }

  // Sets up the parts as the locomotive's Init does (no routines).
  void init() { train->InitParams(); }

  // A perk in the table, owned by a driver far enough along, firing always.
  rh::Crew_perks_data_sm::PerkItem& addPerk(rh::Perk_Type type, float value = 0, bool on = false) {
    dm->Crew.Driver.Progress = 100;
    rh::Crew_perks_data_sm::PerkItem p;
    p.Type = type;
    p.Crew_Type = rh::Crew_type::Driver;
    p.Percent = 100;
    p.Value = value;
    p.isActive = on;
    dm->Perks.perks.push_back(p);
    return dm->Perks.perks.back();
  }

  eng::AnalyticsRecorder analytics;
  rh::Manual_game_clock clock;
  eng::Localization loc;
  std::unique_ptr<rh::Data_manager> dm;
  std::unique_ptr<eng::World> world;
  eng::GameObject* obj = nullptr;
  rh::Train_controller* train = nullptr;
  std::vector<FakeWheel> fakes;
};

}  // namespace train_test
