// The track of the placeholder route st_4 -> st_10 -> st_12 -> st_13 (legs of about 1630, 1050
// and 1070 units, a Forest -> Steppe tunnel in the first).
//
// Plan: the headless planner alone. Goal: under 20 ms.
// Build: the world part of Init (objects, colliders, sprites, scenery rows, culling bake), the
// plan taken out. Goal: under 50 ms.
// Frame: a headless Gameplay frame (world step + 1280×720 draw) with the camera in the middle
// of the line, once with the whole culled line and once with a world holding only the chunks in
// view. Goal: the whole line costs at most 1.2 times the chunks in view.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "engine/app/systems.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/services/analytics.h"
#include "game/content/ContentPack.h"
#include "game/gameplay/Fog_stantion.h"
#include "game/gameplay/Generator_random_location/OcclusionCulling.h"
#include "game/gameplay/Generator_random_location/Random_location_generator.h"
#include "game/gameplay/Generator_random_location/Route_fixture.h"
#include "game/inter_scene/TransferData.h"

namespace {

using namespace rh;

struct Content {
  ContentPack pack;
  Track_content track;
  Content() {
    eng::log::set_min_level(eng::LogLevel::warning);
    std::vector<std::string> p;
    ContentPack::read(eng::paths::content_dir() / "content", pack, p);
    std::vector<ContentProblem> q;
    Track_content::read(eng::paths::content_dir() / "track", track, q);
    ContentPack::install(&pack);
  }
  Generator_settings route() const { return make_route_settings(pack.Stantions, pack.Regions, {4, 10, 12, 13}, false); }
  Track_inputs inputs() const {
    Track_inputs in;
    in.route = route();
    in.content = &track;
    for (const auto& s : pack.Stantions) in.station_types.push_back(s.type);
    return in;
  }
  static const Content& get() {
    static Content c;
    return c;
  }
};

eng::SystemsOptions frame_options() {
  eng::SystemsOptions o;
  o.headless_video = true;
  o.width = 1280;
  o.height = 720;
  return o;
}

void BM_TrackPlan(benchmark::State& state) {
  const Track_inputs in = Content::get().inputs();
  uint32_t seed = 1;
  size_t chunks = 0;
  for (auto _ : state) {
    eng::random().seed(seed++);
    Track_planner planner(in);
    Track_plan plan;
    benchmark::DoNotOptimize(planner.plan(plan));
    chunks = plan.chunks.size();
  }
  state.counters["chunks"] = double(chunks);
}
BENCHMARK(BM_TrackPlan)->Unit(benchmark::kMillisecond);

// One Gameplay-like world with the generator's neighbours.
struct TrackWorld {
  eng::World world;
  eng::Prefs prefs;
  eng::NullAnalytics analytics;
  eng::GameObject* cam;
  Random_location_generator* gen;
  TransferData_record td;
  TrackWorld() {
    eng::install_prefs(&prefs);
    eng::install_analytics(&analytics);
    prefs.set_int("tutorial_done", 1);
    world.register_scene("bench", [](eng::Scene&) {});
    world.load_scene("bench");
    world.step(1.0 / 60);
    cam = world.create_object("Main Camera");
    cam->set_tag("MainCamera");
    auto* camera = cam->add_component<eng::Camera>();
    camera->orthographic_size = 9;
    cam->add_component<OcclusionCulling>();
    eng::GameObject* logic = world.create_object("Random_location_generator");
    logic->add_component<Fog_stantion>();
    gen = logic->add_component<Random_location_generator>();
    gen->content = &Content::get().track;
    td.generator_settings = Content::get().route();
  }
  ~TrackWorld() {
    eng::install_prefs(nullptr);
    eng::install_analytics(nullptr);
  }
};

void BM_TrackWorldBuild(benchmark::State& state) {
  const Track_inputs in = Content::get().inputs();
  uint32_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<TrackWorld>();
    // The plan alone, measured apart and taken off below.
    eng::random().seed(seed);
    auto t0 = std::chrono::steady_clock::now();
    Track_planner planner(in);
    Track_plan plan;
    planner.plan(plan);
    double plan_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    eng::random().seed(seed++);
    state.ResumeTiming();
    auto t1 = std::chrono::steady_clock::now();
    Generator_result r = w->gen->Init(w->td);
    double init_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
    state.SetIterationTime(std::max(0.0, init_s - plan_s));
    if (!r.ok()) {
      state.SkipWithError(r.reason.c_str());
      break;
    }
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TrackWorldBuild)->Unit(benchmark::kMillisecond)->UseManualTime();

// Argument 1: the whole line, culled; 0: a world of only the chunks in view.
void BM_TrackGameplayFrame(benchmark::State& state) {
  const bool whole = state.range(0) == 1;
  TrackWorld w;
  eng::Systems systems(w.world, frame_options());
  eng::random().seed(5);
  if (!w.gen->Init(w.td).ok()) {
    state.SkipWithError("the line was not built");
    return;
  }
  const auto& chunks = w.gen->LastsChunks();
  float mid = chunks[chunks.size() / 2]->position().x;
  w.cam->set_position({mid, chunks[chunks.size() / 2]->position().y + 4, -10});
  w.world.step(1.0 / 60);
  if (!whole) {
    // Keep only what the camera sees (and the scenery), the way a short world would hold it.
    eng::Rect view = w.cam->get_component<eng::Camera>()->world_rect();
    for (eng::GameObject* o : w.gen->OcclusionObjects()) {
      float x = o->position().x;
      if (x < view.x - 30 || x > view.x + view.w + 30) w.world.destroy(o);
    }
    w.cam->get_component<OcclusionCulling>()->set_enabled(false);
    for (auto* r : w.world.find_objects_of_type<eng::Renderable>(true)) r->set_enabled(true);
  }
  w.world.step(1.0 / 60);
  systems.draw();
  for (auto _ : state) {
    w.world.step(1.0 / 60);
    systems.draw();
  }
  if (const char* shot = std::getenv("RAILHAUL_BENCH_FRAME")) systems.save_png(shot);
  state.counters["sprites"] = systems.graphics()->stats().sprites_drawn;
}
BENCHMARK(BM_TrackGameplayFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
