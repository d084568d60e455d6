// The end of a run: the result screen's three speed graphs (the drive, the recommended speed
// and the parts above it) rebuilt from 2,000 samples each — the scale, the three meshes of six
// vertices and four triangles a segment. Goal: under 1 ms for all three.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_stage.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/gameplay/UI/GraphRenderUI.h"
#include "game/gameplay/UI/Mission_Complited_UI.h"
#include "game/scenes/Gameplay_result.h"

namespace {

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
