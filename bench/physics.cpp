// The 2D physics against plain Box2D: the same train (raw_box2d_train.h) once built on Box2D
// directly and once from the engine's bodies, colliders and joints, stepped by the world.
// Goal: the engine's step costs at most 1.5 × the raw one. Both runs must end with the whole
// train still on the track.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <type_traits>
#include <cstdio>

#include "bench/raw_box2d_train.h"
#include "engine/core/world.h"
#include "engine/physics/physics2d.h"

namespace {

using raw_train::TrainParams;

constexpr int kSettle = 50;   // steps before timing: the train drops onto its suspension
constexpr int kSteps = 3000;  // timed steps per iteration: a minute of driving
// Written by the raw benchmark and read by the engine one, so the raw one must run first. While it
// is 0 there is nothing to compare with and no ratio is reported.
double g_raw_us_per_step = 0;

// The same train from components: one object per body, the wheel joints on the body they
// carry, couplings as spring joints, the track as pieces under one static body.
struct EngineTrain {
  eng::World world;
  // Filled front to back, so bodies[i - 1] is the body just ahead of car i when its coupling is
  // made.
  std::vector<eng::Rigidbody2D*> bodies;  // locomotive, then cars

  explicit EngineTrain(const TrainParams& s) {
    using namespace eng;
    auto grip = std::make_shared<PhysicsMaterial2D>("rail", s.friction);
    GameObject* track = world.create_object("track");
    RigidbodyDef2D still;
    still.body_type = RigidbodyType2D::Static;
    track->add_component<Rigidbody2D>(still);
    for (int i = 0; i < raw_train::piece_count(s); ++i) {
      EdgeColliderDef2D ed;
      // By default 8000 / 50 gives 160 pieces of 26 points each. A piece ends on the x where the
      // next begins, so the track has no gaps.
      for (const b2Vec2& p : raw_train::track_piece(s, i)) ed.points.push_back({p.x, p.y});
      ed.material = grip;
      world.create_object("piece", track)->add_component<EdgeCollider2D>(ed);
    }
    for (int i = 0; i <= s.cars; ++i) {
      bool loco = i == 0;
      float length = loco ? s.loco_length : s.car_length;
      float height = loco ? s.loco_height : s.car_height;
      float r = loco ? s.loco_wheel_radius : s.car_wheel_radius;
      float x = raw_train::body_x(s, i);
      // Leaves the wheels start_clearance above the track height at the body's centre. For the
      // locomotive the centre is 0.15 + 1.2 + 0.8 = 2.15 above the track.
      float y = raw_train::track_height(x) + s.start_clearance + 2.0f * r + height * 0.5f;
      GameObject* body = world.create_object(loco ? "locomotive" : "car");
      body->set_position({x, y, 0});
      BoxColliderDef2D bd;
      bd.size = {length, height};
      bd.material = grip;
      body->add_component<BoxCollider2D>(bd);
      RigidbodyDef2D rd;
      rd.mass = loco ? s.loco_mass : s.car_mass;
      // Box2D's own default is zero and the raw train keeps it, so any damping here would make the
      // two trains differ.
      rd.angular_damping = 0.0f;
      auto* rb = body->add_component<Rigidbody2D>(rd);
      bodies.push_back(rb);
      for (int k = 0; k < TrainParams::kWheels; ++k) {
        float dx = raw_train::wheel_offset(length, r, k);
        GameObject* w = world.create_object("wheel");
        w->set_position({x + dx, y - height * 0.5f - r, 0});
        CircleColliderDef2D cd;
        cd.radius = r;
        cd.material = grip;
        w->add_component<CircleCollider2D>(cd);
        RigidbodyDef2D wd;
        wd.mass = loco ? s.loco_wheel_mass : s.car_wheel_mass;
        wd.angular_damping = 0.0f;
        auto* wheel = w->add_component<Rigidbody2D>(wd);
        WheelJointDef2D jd;
        jd.connected_body = wheel;
        // In the body's own coordinates this is exactly the wheel's centre as placed above, so the
        // joint starts without pulling the wheel sideways.
        jd.anchor = {dx, -height * 0.5f - r};
        // 90 degrees is the vertical axis, the raw joint's (0, 1).
        jd.suspension = {s.suspension_damping, s.suspension_frequency, 90.0f};
        jd.use_motor = true;
        // Cars keep the motor on with no speed and no torque, as the raw train does: their wheels
        // roll freely, but both trains have the same joints.
        jd.motor = {loco ? s.motor_speed : 0.0f, loco ? s.motor_torque : 0.0f};
        body->add_component<WheelJoint2D>(jd);
      }
      if (!loco) {
        float ahead_length = i == 1 ? s.loco_length : s.car_length;
        SpringJointDef2D sd;
        sd.connected_body = bodies[size_t(i - 1)];
        sd.anchor = {s.car_length * 0.5f, 0};
        // The back end of the body ahead. Car 1 starts at x = 92 with its front at 95, and the
        // locomotive's back is at 96, which matches the gap of 1.
        sd.connected_anchor = {-ahead_length * 0.5f, 0};
        sd.auto_configure_distance = false;
        sd.distance = s.gap;
        sd.frequency = s.coupling_frequency;
        sd.damping_ratio = s.coupling_damping;
        body->add_component<SpringJoint2D>(sd);
      }
    }
  }

  // Must equal TrainParams::step, which the raw train steps by and x_real_time is worked out from.
  void step() { world.step(0.02); }

  bool on_track() const {
    for (auto* b : bodies) {
      eng::Vec2 p = b->position();
      float h = raw_train::track_height(p.x);
      // A cosine under 0.5 means a tilt of more than 60 degrees. The engine's rotation is in
      // degrees, hence the conversion that the raw check does not need.
      if (p.y < h || p.y > h + 6.0f || std::cos(b->rotation() * eng::kDeg2Rad) < 0.5f) return false;
    }
    return true;
  }
};

// Train needs a constructor taking TrainParams, step() and on_track(). Each iteration builds a
// fresh train, and neither building nor settling is timed.
template <class Train>
void run(benchmark::State& state, double* us_per_step_out) {
  TrainParams params;
  double total_us = 0;
  long steps = 0;
  float travelled = 0;
  for (auto _ : state) {
    Train train(params);
    for (int i = 0; i < kSettle; ++i) train.step();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) train.step();
    auto t1 = std::chrono::steady_clock::now();
    double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
    // Manual time is given in seconds. Both benchmarks must be registered with UseManualTime for
    // it to count.
    state.SetIterationTime(us * 1e-6);
    total_us += us;
    steps += kSteps;
    // Leaves before us_per_step_out is written, so a failed raw run does not change
    // g_raw_us_per_step.
    if (!train.on_track()) {
      state.SkipWithError("the train left the track");
      return;
    }
    // The branch has to be constexpr: bodies is a method in RawTrain and a field in EngineTrain,
    // so each branch compiles for one type only.
    if constexpr (std::is_same_v<Train, raw_train::RawTrain>) travelled = train.locomotive()->GetPosition().x - params.start_x;
    else travelled = train.bodies.front()->position().x - params.start_x;
  }
  double per_step = total_us / double(steps);
  if (us_per_step_out) *us_per_step_out = per_step;
  state.counters["us_per_step"] = per_step;
  state.counters["travelled"] = travelled;
  // Simulated time over measured time: a 0.02 s step is 20000 us, so 100 us per step would give
  // 200.
  state.counters["x_real_time"] = params.step * 1e6 / per_step;
}

void BM_TrainRawBox2D(benchmark::State& state) { run<raw_train::RawTrain>(state, &g_raw_us_per_step); }
BENCHMARK(BM_TrainRawBox2D)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_TrainEngine(benchmark::State& state) {
  double engine_us = 0;
  run<EngineTrain>(state, &engine_us);
  if (g_raw_us_per_step > 0) {
    state.counters["ratio_to_raw"] = engine_us / g_raw_us_per_step;
    std::fprintf(stderr, "train step: raw Box2D %.1f us, engine %.1f us, ratio %.2f (goal <= 1.5)\n", g_raw_us_per_step,
                 engine_us, engine_us / g_raw_us_per_step);
  }
}
BENCHMARK(BM_TrainEngine)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
