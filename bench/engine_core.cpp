// Frame overhead of the engine core: component calls, routine resumes, settings flushes.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/prefs.h"
#include "engine/core/world.h"

namespace {

struct Trivial : eng::Component {
  int n = 0;
  void update() override { benchmark::DoNotOptimize(++n); }
};

// 10,000 objects with one per-frame component each: time per frame / 10,000 = cost per call.
void BM_FrameWith10kComponents(benchmark::State& state) {
  eng::World world;
  for (int i = 0; i < 10000; ++i) world.create_object("o")->add_component<Trivial>();
  world.step(1.0 / 60.0);
  for (auto _ : state) world.step(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * 10000);
  state.counters["ns_per_component"] =
      benchmark::Counter(double(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWith10kComponents)->Unit(benchmark::kMicrosecond);

struct Host : eng::Component {};

eng::Routine every_frame(int* n) {
  for (;;) {
    co_await eng::next_frame();
    ++*n;
  }
}

// 10,000 routines each waiting one frame: time per frame / 10,000 = cost per resume.
void BM_Resume10kRoutines(benchmark::State& state) {
  eng::World world;
  int n = 0;
  auto* host = world.create_object("h")->add_component<Host>();
  for (int i = 0; i < 10000; ++i) host->start_routine(every_frame(&n));
  for (auto _ : state) world.step(1.0 / 60.0);
  state.counters["ns_per_routine"] =
      benchmark::Counter(double(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Resume10kRoutines)->Unit(benchmark::kMicrosecond);

// A flush of a store holding one 1 MB text (the size of a large saved game).
void BM_FlushOneMegabyte(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "railhaul-bench-prefs";
  std::filesystem::create_directories(dir);
  eng::Prefs prefs(dir / "prefs.json");
  std::string big(1 << 20, 'x');
  int i = 0;
  for (auto _ : state) {
    big[0] = char('a' + (i++ % 26));
    prefs.set_string("Save", big);
    prefs.flush();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FlushOneMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace
