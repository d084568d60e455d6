// The end of a run, headless at 1280×720 on the CPU rasteriser: a frame (the world's step plus
// drawing) of the run scene, Titan with 10 loaded cars at full throttle on the test line with
// the cab, the weather manager and its effects.
//
//   BM_RunWeatherFrame/<weather>/<smoke>: weather 3 Sunny (the baseline, smoke off), 0 rain and
//   1 snow at weather power 1 with the chimney smoking (and rain alone, smoke alone, to tell the
//   two apart). Goal: rain and snow with smoke at most
//   1.3 × the Sunny frame. Counters: the live particles of the weather and of the smoke, and
//   those drawn in the last frame (the rest lie outside the view).
//
//   BM_ResultGraphs2000Samples: the result screen's three speed graphs (the drive, the
//   recommended speed and the parts above it) rebuilt from 2,000 samples each — the scale, the
//   three meshes of six vertices and four triangles a segment. Goal: under 1 ms for all three.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_stage.h"
#include "bench/run_scene.h"
#include "engine/ui/canvas.h"
#include "game/gameplay/UI/GraphRenderUI.h"
#include "game/gameplay/UI/Mission_Complited_UI.h"
#include "game/scenes/Gameplay_result.h"
#include "engine/render/particle_system.h"
#include "engine/render/soft_raster.h"
#include "game/VFX/TrainSmokeController.h"
#include "game/gameplay/UI/Force_slider.h"
#include "game/VFX/Weather.h"

namespace {

using namespace eng;

int live(const GameObject& under) {
  int n = 0;
  for (auto* ps : under.get_components_in_children<ParticleSystem>(true)) n += ps->particle_count();
  return n;
}

void frames(bench::RunScene& s, int n) {
  for (int i = 0; i < n; ++i) {
    s.world.step(1.0 / 60);
    s.systems.draw();
  }
}

void BM_RunWeatherFrame(benchmark::State& state) {
  SoftRaster::set_threads(1);
  bench::RunExtras extras;
  extras.weather = true;
  bench::RunScene s(extras);
  if (!s.ready() || !s.weather) {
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
  frames(s, 60 * 4);  // the effects fill the view at full power
  if (kind != rh::WeatherSwitcher::Sunny && !(rh::Weather::_weatherP >= 1)) {
    state.SkipWithError("the weather power did not reach 1");
    return;
  }
  for (auto _ : state) frames(s, 1);
  state.counters["weather_particles"] = live(s.weather->game_object());
  state.counters["smoke_particles"] = chimney ? live(chimney->game_object()) : 0;
  state.counters["particles_drawn"] = s.systems.graphics()->stats().particles_drawn;
}
BENCHMARK(BM_RunWeatherFrame)
    ->Args({int(rh::WeatherSwitcher::Sunny), 0})
    ->Args({int(rh::WeatherSwitcher::Rain), 1})
    ->Args({int(rh::WeatherSwitcher::Rain), 0})
    ->Args({int(rh::WeatherSwitcher::Sunny), 1})
    ->Args({int(rh::WeatherSwitcher::Snow), 1})
    ->Unit(benchmark::kMillisecond);

void BM_ResultGraphs2000Samples(benchmark::State& state) {
  eng::log::set_min_level(eng::LogLevel::warning);
  eng::World world;
  bench::open_stage(world);
  eng::GameObject* canvas = world.create_object("Canvas");
  canvas->add_component<eng::Canvas>();
  rh::Mission_Complited_UI* mc = rh::scenes::build_result(*world.active_scene(), canvas, rh::Gameplay_settings{});
  world.step(1.0 / 60);
  // A drive over 20 km: the speed swinging about a stepped limit, above it a third of the time.
  std::vector<eng::Vec2> train, rec;
  for (int i = 0; i < 2000; ++i) {
    const float x = 60.0f + 10.0f * float(i);
    const float limit = i % 600 < 300 ? 60.0f : 40.0f;
    rec.push_back({x, limit});
    train.push_back({x, limit + 12.0f * std::sin(float(i) * 0.05f) - 4.0f});
  }
  mc->statTrain = &train;
  mc->statRecomendation = &rec;
  size_t vertices = 0;
  for (auto _ : state) {
    mc->rebuildGraphs();
    vertices = 0;
    for (rh::GraphRenderUI* g : {mc->graphTrain.get(), mc->graphRecomendation.get(), mc->graphFail.get()})
      vertices += g->mesh().vertices.size();
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["vertices"] = double(vertices);
}
BENCHMARK(BM_ResultGraphs2000Samples)->Unit(benchmark::kMillisecond);

}  // namespace
