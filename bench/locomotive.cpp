// The locomotive model on the rig against plain Box2D. The rig's train (Kestrel on its four
// wheels with its three welded tanks, ten loaded boxcars on four wheels each, spring couplings)
// is driven at full throttle with every part's frame step, the wear routine, the wheel probes
// and the rods running and the autopilot idle; the raw train (raw_box2d_train.h) is the same
// bodies on plain Box2D. Goals: one fixed step of the whole game world (physics and model) costs
// at most 1.5 x the raw step; whole headless frames of the rig (no drawing) run at least 120 x
// real time. Both runs must end with the train moving forward on the track.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "bench/raw_box2d_train.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "game/content/ContentPack.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/Train/Train_rig.h"

namespace {

constexpr int kSettle = 50;
constexpr int kSteps = 3000;  // a minute of driving at the fixed step
double g_raw_us = 0, g_model_us = 0;

const rh::ContentPack& pack() {
  static rh::ContentPack p = [] {
    eng::paths::set_content_dir(std::filesystem::path(RAILHAUL_BENCH_DATA));
    rh::ContentPack out;
    std::vector<std::string> problems;
    rh::ContentPack::read(eng::paths::content_dir() / "content", out, problems);
    return out;
  }();
  return p;
}

// The raw train: the shared reference (a locomotive on four wheels and ten cars on four wheels,
// spring couplings), the same count and kinds of bodies and joints as the rig's train but for
// the rig locomotive's three welded tanks. Its own figures keep it on its waving track.
raw_train::TrainParams spec() { return raw_train::TrainParams{}; }

struct Rig {
  eng::World world;
  rh::Train_rig rig;
  Rig() {
    rh::Train_rig::Options o;
    o.locomotive = pack().Trains[1];  // Kestrel: four driven wheels
    o.level = 0;
    o.car = pack().TrainCars[2];      // boxcar
    o.cars = 10;
    o.load = pack().Table.MaxWeightCargoInOneCar;
    o.start_x = 100;
    rig = rh::Train_rig::build(o);
    rig.train->isInit = true;
    rig.train->setState(rh::Train_controller::state_type::Drive);
    rig.train->setTargetSpeed(1);
  }
  float x() const { return rig.train->Train_rb->position().x; }
};

void BM_TrainRawBox2D(benchmark::State& state) {
  double total = 0;
  long steps = 0;
  for (auto _ : state) {
    raw_train::RawTrain train(spec());
    for (int i = 0; i < kSettle; ++i) train.step();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) train.step();
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(us * 1e-6);
    total += us;
    steps += kSteps;
    if (!train.on_track()) state.SkipWithError("the raw train left the track");
    state.counters["bodies"] = train.body_count();
  }
  g_raw_us = total / double(steps);
  state.counters["us_per_step"] = g_raw_us;
}
BENCHMARK(BM_TrainRawBox2D)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_LocomotiveFixedStep(benchmark::State& state) {
  eng::log::set_min_level(eng::LogLevel::error);
  double total = 0;
  long steps = 0;
  for (auto _ : state) {
    Rig r;
    for (int i = 0; i < kSettle; ++i) r.world.step(0.02);
    const float x0 = r.x();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) r.world.step(0.02);  // one physics step and one frame
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(us * 1e-6);
    total += us;
    steps += kSteps;
    if (!(r.x() > x0 + 100)) state.SkipWithError("the rig train did not drive");
    state.counters["travelled"] = r.x() - x0;
  }
  g_model_us = total / double(steps);
  state.counters["us_per_step"] = g_model_us;
  if (g_raw_us > 0) {
    state.counters["ratio_to_raw"] = g_model_us / g_raw_us;
    std::fprintf(stderr, "fixed step: raw Box2D %.1f us, locomotive model on the rig %.1f us, ratio %.2f (goal <= 1.5)\n",
                 g_raw_us, g_model_us, g_model_us / g_raw_us);
  }
}
BENCHMARK(BM_LocomotiveFixedStep)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_RigHeadlessFrames(benchmark::State& state) {
  constexpr int kFrames = 3600;  // a minute of 1/60 s frames
  double total = 0;
  long frames = 0;
  for (auto _ : state) {
    Rig r;
    for (int i = 0; i < kSettle; ++i) r.world.step(1.0 / 60);
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) r.world.step(1.0 / 60);
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(us * 1e-6);
    total += us;
    frames += kFrames;
  }
  const double per_frame = total / double(frames);
  state.counters["us_per_frame"] = per_frame;
  state.counters["x_real_time"] = (1e6 / 60) / per_frame;
  std::fprintf(stderr, "rig frames: %.1f us a frame, %.0f x real time (goal >= 120)\n", per_frame, (1e6 / 60) / per_frame);
}
BENCHMARK(BM_RigHeadlessFrames)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
