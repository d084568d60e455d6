// The run's cab: a headless 1280×720 frame of the whole cab (dashboard with five gauges and two
// lamps, force and gear levers, valves, limiter, pause and camera buttons) driven by a
// locomotive stand-in whose readings change every frame, on the CPU rasteriser: the world's
// step (the cab's feed of gauges, lamps and limiter) plus drawing. Goal: 4 ms a frame with the
// train drawn as well.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/app/systems.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/soft_raster.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/gameplay/UI/SpeedLimiter.h"
#include "game/gameplay/UI/UI_train_controller.h"
#include "game/scenes/Gameplay_cab.h"
#include "bench/raw_box2d_train.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/physics/rigidbody2d.h"
#include "game/Data_manager/Data_manager.h"
#include "game/content/ContentPack.h"
#include "game/gameplay/Test_line.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/Train/Train_manager.h"
#include "game/gameplay/UI/Force_slider.h"
#include "game/gameplay/UI/Transmission_toggle.h"
#include "game/inter_scene/TransferData.h"
#include "game/Sound/Train_sound_controller.h"
#include "game/scenes/Gameplay_sound.h"

namespace {

using namespace eng;

// A locomotive that speeds up along the line and heats, read by the cab each physics step.
class RollingTrain : public Component, public rh::Cab_train {
 public:
  float t = 0;
  state_type state = state_type::Neutral;
  float sand = 0, water = 0;
  Event<> waterFail;
  void fixed_update() override { t += 0.02f; }
  const Object& cab_object() const override { return *this; }
  void setTargetSpeed(float) override {}
  void Accelerate() override {}
  void ReverseAccelerate() override {}
  void Break(float, bool) override {}
  void Neutral() override {}
  state_type State() const override { return state; }
  void setState(state_type s) override { state = s; }
  void setInit(bool) override {}
  bool isTow() const override { return false; }
  void setUI(rh::UI_train_controller*) override {}
  void setSandPressure(float v) override { sand = v; }
  void setWaterPressure(float v) override { water = v; }
  float sandPressure() const override { return sand; }
  float waterPressure() const override { return water; }
  void raiseBeep(float) override {}
  void raiseTransmition() override {}
  void raiseLampSignal() override {}
  Event<>& isWaterFail() override { return waterFail; }
  float bodyVelocityX() const override { return 10 + 5 * std::sin(t); }
  float bodyPositionX() const override { return t * 12; }
  size_t carCount() const override { return 10; }
  float currentWater() const override { return 80 - std::fmod(t, 60); }
  float waterVolume() const override { return 100; }
  float currentSand() const override { return 30 - std::fmod(t, 25); }
  float sandVolume() const override { return 40; }
  float currentFuel() const override { return 500 - std::fmod(t * 3, 400); }
  float fuelVolume() const override { return 600; }
  float CurrentTemperature() const override { return 20 + std::fmod(t * 4, 100); }
  float maxTemperature() const override { return 110; }
  float CurrentSpeedKMH() const override { return 45 + 30 * std::sin(t * 0.5f); }
  float MaxSpeedKMH() const override { return 90; }
  float filterHeals() const override { return 100 - std::fmod(t * 5, 100); }
  float filterMaxHeals() const override { return 100; }
  float engineHeals() const override { return 100 - std::fmod(t * 2, 100); }
  float engineMaxheals() const override { return 100; }
  float time_raund() const override { return t; }
};

struct CabScene {
  World world;
  Systems systems;
  rh::scenes::Cab cab;
  RollingTrain* train = nullptr;
  std::vector<rh::speed_zone> zones{{-1000, 300, 60, 0, ""}, {300, 900, 40, 0, ""}, {900, 5000, 80, 0, ""}};
  CabScene() : systems(world, [] {
    SystemsOptions o;
    o.headless_video = true;
    return o;
  }()) {
    log::set_min_level(LogLevel::warning);
    world.register_scene("Gameplay", [this](Scene& s) {
      GameObject* cam = s.create_object("Main Camera");
      cam->set_tag("MainCamera");
      cam->add_component<Camera>()->background = {0.56f, 0.74f, 0.86f, 1};
      cab = rh::scenes::build_cab(s, rh::Gameplay_settings::get());
      train = s.create_object("Train")->add_component<RollingTrain>();
    });
    world.load_scene("Gameplay");
    world.step(1.0 / 60);
    cab.ui->Init(train);
    cab.limiter->Init(&zones, train);
  }
};

void BM_CabFrame(benchmark::State& state) {
  SoftRaster::set_threads(int(state.range(0)));
  CabScene s;
  s.world.step(1.0 / 60);
  s.systems.draw();
  if (s.systems.graphics()->stats().ui_graphics_drawn < 40 || !s.cab.limiter->isInit) {
    state.SkipWithError("the cab was not built and fed");
    return;
  }
  for (auto _ : state) {
    s.world.step(1.0 / 60);
    s.systems.draw();
  }
  state.counters["ui"] = s.systems.graphics()->stats().ui_graphics_drawn;
}
BENCHMARK(BM_CabFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What a drive adds to the bare run: the train's sound (on the silent backend, as headless).
// The boosters and the tow join here as further switches.
struct RunExtras {
  bool sound = false;
};

// A run as the scene builds it: Titan with 10 loaded coal cars on the test line, the cab wired
// to it, the gear forward.
struct RunScene {
  Prefs store;
  rh::ContentPack pack;
  World world;
  Systems systems;
  rh::scenes::Cab cab;
  rh::Train_manager* manager = nullptr;
  rh::Train_controller* train = nullptr;
  rh::Train_sound_controller* sound = nullptr;
  explicit RunScene(RunExtras extras = {}) : systems(world, [] {
    SystemsOptions o;
    o.headless_video = true;
    return o;
  }()) {
    log::set_min_level(LogLevel::warning);
    install_prefs(&store);
    store.set_int("tutorial_done", 1);
    std::vector<std::string> problems;
    rh::ContentPack::read(paths::content_dir() / "content", pack, problems);
    rh::ContentPack::install(&pack);
    const rh::Gameplay_settings& settings = rh::Gameplay_settings::get();
    world.register_scene("Gameplay", [&](Scene& s) {
      GameObject* cam = s.create_object("Main Camera");
      cam->set_tag("MainCamera");
      cam->add_component<Camera>()->background = {0.56f, 0.74f, 0.86f, 1};
      auto* td = s.create_object("TransferData")->add_component<rh::TransferData>();
      td->id_train = 5;  // Titan
      td->isAutoLoad = true;
      td->Mission_Data.id_cargo = 0;
      td->Mission_Data.percent_cargo = 10;
      rh::TransferData::Instance = td;
      rh::Data_manager::Instance = s.create_object("Data_manager")->add_component<rh::Data_manager>();
      s.create_object("Test_line")->add_component<rh::Test_line>()->build(settings.test_line);
      cab = rh::scenes::build_cab(s, settings);
      manager = s.create_object("Train_manager")->add_component<rh::Train_manager>();
      for (const auto& r : settings.FullCarsCargo)
        manager->FullCarsCargo.push_back({r.name, r.id_data_cargo, r.id_data_car, r.pieces});
      cam->set_position({10, 1.5f, -10});
      cam->get_component<Camera>()->orthographic_size = 7;
      if (extras.sound) sound = rh::scenes::add_train_sound(s);
    });
    world.load_scene("Gameplay");
    world.step(1.0 / 60);
    manager->Init(rh::Data_manager::Instance);
    train = manager->Current_train.get();
    if (train) cab.ui->transmission_Toggle->setTransmission(2);
  }
  ~RunScene() {
    rh::TransferData::Instance = nullptr;
    rh::Data_manager::Instance = nullptr;
    rh::ContentPack::install(nullptr);
    install_prefs(nullptr);
  }
  bool ready() const {
    return train && train->TrainCars.size() == 10 && train->isInit && (!sound || sound->Train.get() == train);
  }
};

void BM_RunFrameTitan10Cars(benchmark::State& state) {
  SoftRaster::set_threads(int(state.range(0)));
  RunScene s;
  if (!s.ready()) {
    state.SkipWithError("the train was not built");
    return;
  }
  s.cab.ui->force_slider->setForce1();
  s.world.step(1.0 / 60);
  s.systems.draw();
  for (auto _ : state) {
    s.world.step(1.0 / 60);
    s.systems.draw();
  }
  state.counters["ui"] = s.systems.graphics()->stats().ui_graphics_drawn;
  state.counters["sprites"] = s.systems.graphics()->stats().sprites_drawn;
}
BENCHMARK(BM_RunFrameTitan10Cars)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Five minutes of driving at full throttle through the lever (18,000 frames of 1/60 s, nothing
// drawn). Goal: under 2.5 s, 120 times real time. The train must have moved down the line.
// Beside it the same drive with the train's sound on the silent backend (goal: within 1.15x).
void drive_5_minutes(benchmark::State& state, RunExtras extras) {
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<RunScene>(extras);
    for (int i = 0; i < 30 && !s->ready(); ++i) s->world.step(1.0 / 60);  // the sound finds the locomotive
    if (!s->ready()) {
      state.SkipWithError("the train was not built");
      return;
    }
    s->cab.ui->force_slider->setForce1();
    const float x0 = s->train->Train_rb->position().x;
    state.ResumeTiming();
    for (int i = 0; i < 18000; ++i) s->world.step(1.0 / 60);
    state.PauseTiming();
    state.counters["metres"] = s->train->Train_rb->position().x - x0;
    if (s->sound) state.counters["knocks"] = s->sound->knockCount();
    s.reset();
    state.ResumeTiming();
  }
}
void BM_Drive5MinutesTitan10Cars(benchmark::State& state) { drive_5_minutes(state, {}); }
BENCHMARK(BM_Drive5MinutesTitan10Cars)->Iterations(2)->Unit(benchmark::kMillisecond);
void BM_Drive5MinutesTitan10CarsWithSound(benchmark::State& state) { drive_5_minutes(state, {.sound = true}); }
BENCHMARK(BM_Drive5MinutesTitan10CarsWithSound)->Iterations(2)->Unit(benchmark::kMillisecond);

// The same five minutes of Box2D alone (15,000 steps of 0.02 s) on the shared raw train of the
// same bodies: the part of the budget that is Box2D's own.
void BM_RawBox2dTrain5Minutes(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto train = std::make_unique<raw_train::RawTrain>(raw_train::TrainParams{});
    state.ResumeTiming();
    for (int i = 0; i < 15000; ++i) train->step();
    state.PauseTiming();
    train.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RawBox2dTrain5Minutes)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
