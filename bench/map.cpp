// The region map with every region open: route finding for all 1560 ordered station pairs (the
// slowest pair counts), a full mission board made from every station (the slowest station
// counts), and a headless 1280×720 frame of the map (step and draw) with all 40 stations, a
// board of six cards and a route drawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "bench/shipped_content.h"
#include "engine/app/systems.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/localization/localization.h"
#include "game/content/ContentPack.h"
#include "game/inter_scene/Scene_names.h"
#include "game/map/Map_path_finder.h"
#include "game/map/Map_scene_values.h"
#include "game/map/Stantion.h"
#include "game/map/Stantion_manager.h"
#include "game/map/UI/Mission_list.h"
#include "game/scenes/Scenes.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct MapScene {
  fs::path dir = fs::temp_directory_path() / "railhaul-bench-map";
  std::unique_ptr<eng::Prefs> prefs = bench::scratch_prefs(dir);
  bench::ShippedContent content{*prefs};
  eng::World world;
  std::unique_ptr<eng::Systems> systems;
  rh::Stantion_manager* sm = nullptr;
  rh::Mission_list* board = nullptr;
  rh::Map_path_finder* finder = nullptr;
  std::vector<rh::Stantion*> stations;

  MapScene() {
    prefs->set_int("tutorial_done", 1);
    std::vector<rh::ContentProblem> mp;
    rh::Map_scene_values::load(eng::paths::content_dir(), mp);
    eng::SystemsOptions o;
    o.headless_video = true;
    systems = std::make_unique<eng::Systems>(world, o);
    world.register_scene(rh::Scene_names::scene_map, rh::scenes::build_Map);
    world.load_scene(rh::Scene_names::scene_map);
    for (int i = 0; i < 5; ++i) step();
    sm = world.find_object_of_type<rh::Stantion_manager>();
    board = world.find_object_of_type<rh::Mission_list>();
    finder = world.find_object_of_type<rh::Map_path_finder>();
    for (rh::Region* r : world.find_objects_of_type<rh::Region>(true)) r->setActive(true);
    stations = sm->allStantions();
  }
  ~MapScene() {
    systems.reset();
    fs::remove_all(dir);
  }
  void step() {
    world.step(1.0 / 60);
    systems->draw();
  }
};

MapScene& scene() {
  static MapScene s;
  return s;
}

// Each pair's time is its fastest run over the iterations (a run that a busy machine interrupted
// says nothing about the search); the slowest pair is the figure against the 20 µs goal.
void BM_AllRoutes(benchmark::State& state) {
  MapScene& s = scene();
  const size_t n = s.stations.size();
  std::vector<double> best(n * n, 1e30);
  double total = 0;
  size_t routes = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < n; ++i)
      for (size_t j = 0; j < n; ++j) {
        if (i == j) continue;
        const auto t0 = Clock::now();
        auto route = s.finder->FindPath(s.stations[i], s.stations[j]);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        benchmark::DoNotOptimize(route.data());
        best[i * n + j] = std::min(best[i * n + j], us);
        total += us;
        ++routes;
      }
  }
  double slowest = 0;
  for (size_t k = 0; k < best.size(); ++k)
    if (best[k] < 1e29) slowest = std::max(slowest, best[k]);
  state.counters["routes"] = double(routes) / double(state.iterations());
  state.counters["slowest_route_us"] = slowest;
  state.counters["mean_route_us"] = total / double(routes);
}
BENCHMARK(BM_AllRoutes)->Unit(benchmark::kMillisecond);

// A board of missions generated around each station (both kinds), fastest run per station; the
// slowest station is the figure against the 1 ms goal. With_cards adds making the six cards.
void board(benchmark::State& state, bool cards) {
  MapScene& s = scene();
  const size_t n = s.stations.size();
  std::vector<double> best(n, 1e30);
  int most = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < n; ++i) {
      s.sm->set_current_stantion(s.stations[i]);
      const auto t0 = Clock::now();
      if (cards) {
        s.board->RefrashMissions();
      } else {
        s.board->ComerceMission.clear();
        s.board->nonComerceMissions.clear();
        s.board->missions->clear();
        s.board->switchMissions();
      }
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      best[i] = std::min(best[i], ms);
      most = std::max(most, int(s.board->missions->size()));
      if (cards) {
        state.PauseTiming();
        s.world.step(1.0 / 60);  // the old cards go at the end of the frame
        state.ResumeTiming();
      }
    }
  }
  state.counters["slowest_board_ms"] = *std::max_element(best.begin(), best.end());
  state.counters["most_missions"] = most;
}
void BM_FullBoardFromEveryStation(benchmark::State& state) { board(state, false); }
void BM_FullBoardWithCardsFromEveryStation(benchmark::State& state) { board(state, true); }
BENCHMARK(BM_FullBoardFromEveryStation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullBoardWithCardsFromEveryStation)->Unit(benchmark::kMillisecond);

void BM_MapFrame(benchmark::State& state) {
  MapScene& s = scene();
  // A station with a full board, and a long route drawn on the map.
  for (rh::Stantion* st : s.stations) {
    s.sm->set_current_stantion(st);
    s.board->RefrashMissions();
    s.step();
    if (s.board->missions->size() >= 6) break;
  }
  s.sm->Select_stantion(s.stations.back());
  s.sm->FindePath();
  for (int i = 0; i < 10; ++i) s.step();
  for (auto _ : state) s.step();
  state.counters["cards"] = double(s.board->CurrentMissionItemPanel.size());
  state.counters["route_stations"] = double(s.sm->routePath().size());
}
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
