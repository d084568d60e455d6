// The end of a run, headless at 1280×720 on the CPU rasteriser: a frame (the world's step plus
// drawing) of the run scene, Titan with 10 loaded cars at full throttle on the test line with
// the cab, the weather manager and its effects.
//
//   BM_RunWeatherFrame/<weather>/<smoke>: weather 3 Sunny (the baseline, smoke off), 0 rain and
//   1 snow at weather power 1 with the chimney smoking. Goal: rain and snow with smoke at most
//   1.3 × the Sunny frame. Counters: the live particles of the weather and of the smoke, and
//   those drawn in the last frame (the rest lie outside the view).
//
// Further benchmarks of the run's end (result screen, graphs) go below, on the same RunEnd
// stage.
#include <benchmark/benchmark.h>

#include "engine/app/systems.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/soft_raster.h"
#include "game/Data_manager/Data_manager.h"
#include "game/content/ContentPack.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/gameplay/Test_line.h"
#include "game/gameplay/Train/TrainSmokeController.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/Train/Train_manager.h"
#include "game/gameplay/UI/Force_slider.h"
#include "game/gameplay/UI/Transmission_toggle.h"
#include "game/gameplay/UI/UI_train_controller.h"
#include "game/gameplay/Weather/Wather_controller.h"
#include "game/gameplay/Weather/Weather.h"
#include "game/inter_scene/TransferData.h"
#include "game/scenes/Gameplay_cab.h"
#include "game/scenes/Gameplay_weather.h"

namespace {

using namespace eng;

// The run as its builder lays it out for a drive fixture, with the weather.
struct RunEnd {
  Prefs store;
  rh::ContentPack pack;
  World world;
  Systems systems;
  rh::scenes::Cab cab;
  rh::Train_manager* manager = nullptr;
  rh::Train_controller* train = nullptr;
  rh::WeatherManager* weather = nullptr;
  RunEnd() : systems(world, [] {
    SystemsOptions o;
    o.headless_video = true;
    o.width = 1280;
    o.height = 720;
    return o;
  }()) {
    log::set_min_level(LogLevel::error);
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
      weather = rh::scenes::build_weather(s, settings.weather);
      cab = rh::scenes::build_cab(s, settings);
      manager = s.create_object("Train_manager")->add_component<rh::Train_manager>();
      for (const auto& r : settings.FullCarsCargo)
        manager->FullCarsCargo.push_back({r.name, r.id_data_cargo, r.id_data_car, r.pieces});
      cam->set_position({10, 1.5f, -10});
      cam->get_component<Camera>()->orthographic_size = 7;
    });
    world.load_scene("Gameplay");
    world.step(1.0 / 60);
    manager->Init(rh::Data_manager::Instance);
    train = manager->Current_train.get();
    if (train) cab.ui->transmission_Toggle->setTransmission(2);
  }
  ~RunEnd() {
    rh::TransferData::Instance = nullptr;
    rh::Data_manager::Instance = nullptr;
    rh::ContentPack::install(nullptr);
    install_prefs(nullptr);
  }
  bool ready() const { return train && train->TrainCars.size() == 10 && train->isInit && weather && train->weather; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.step(1.0 / 60);
      systems.draw();
    }
  }
  int live(const GameObject& under) const {
    int n = 0;
    for (auto* ps : under.get_components_in_children<ParticleSystem>(true)) n += ps->particle_count();
    return n;
  }
};

void BM_RunWeatherFrame(benchmark::State& state) {
  SoftRaster::set_threads(1);
  RunEnd s;
  if (!s.ready()) {
    state.SkipWithError("the run was not built");
    return;
  }
  const auto kind = rh::WeatherSwitcher(state.range(0));
  const bool smoke = state.range(1) != 0;
  s.cab.ui->force_slider->setForce1();
  rh::TrainSmokeController* chimney = s.train->smokeController.get();
  if (chimney) {
    if (smoke) chimney->SmokeOn();
    else chimney->active(false);
  }
  s.weather->setWeather(kind);
  s.frames(60 * 4);  // the effects fill the view at full power
  if (kind != rh::WeatherSwitcher::Sunny && !(rh::Weather::_weatherP >= 1)) {
    state.SkipWithError("the weather power did not reach 1");
    return;
  }
  for (auto _ : state) s.frames(1);
  state.counters["weather_particles"] = s.live(s.weather->game_object());
  state.counters["smoke_particles"] = chimney ? s.live(chimney->game_object()) : 0;
  state.counters["particles_drawn"] = s.systems.graphics()->stats().particles_drawn;
}
BENCHMARK(BM_RunWeatherFrame)
    ->Args({int(rh::WeatherSwitcher::Sunny), 0})
    ->Args({int(rh::WeatherSwitcher::Rain), 1})
    ->Args({int(rh::WeatherSwitcher::Rain), 0})
    ->Args({int(rh::WeatherSwitcher::Sunny), 1})
    ->Args({int(rh::WeatherSwitcher::Snow), 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
