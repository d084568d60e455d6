// The world's effects and culling.
//
// Particles: 10,000 live particles of four effects (rain drops and sparks stretched along their
// velocity, turning dust, sprite smoke) updated and drawn in a headless 1280×720 frame: the
// world's step plus drawing the frame. Goal: at most 2 ms a frame.
//
// Culling: N spheres along a line (one a unit, the track's chunks), the camera in the middle
// panning to and fro, a callback switching each sphere's sprite on and off. Goal: at most
// 50 µs a frame for 20,000 spheres, and no more than 1.2 times the cost of 2,000.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "bench/bench_stage.h"
#include "engine/app/systems.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/culling_group.h"
#include "engine/render/particle_system.h"
#include "engine/render/soft_raster.h"
#include "engine/render/sprite.h"

namespace {

using namespace eng;

struct ParticleScene {
  World world;
  Systems systems;
  std::vector<ParticleSystem*> effects;

  ParticleScene() : systems(world, options()) {
    log::set_min_level(LogLevel::warning);
    bench::open_stage(world);

    // Rain from a box above the view, falling slantwise.
    ParticleSystem* rain = add("Rain", {0, 5.5f}, -160.0f, 4000);
    rain->shape = ParticleShape::box;
    rain->box_size = {18.0f, 0.5f};
    rain->start_speed = {5.0f, 7.0f};
    rain->start_lifetime = {1.2f, 1.6f};
    rain->start_size = {0.03f, 0.05f};
    rain->start_color = {0.7f, 0.8f, 1.0f, 0.6f};
    rain->start_color_alt = {0.8f, 0.9f, 1.0f, 0.8f};
    rain->render_mode = ParticleRenderMode::stretched;
    rain->speed_scale = 0.05f;
    // Sparks from the wheels, thrown back and pulled down.
    ParticleSystem* sparks = add("Sparks", {-2, -3.5f}, 60.0f, 2000);
    sparks->cone_angle = 30.0f;
    sparks->radius = 0.2f;
    sparks->start_speed = {2.0f, 4.0f};
    sparks->start_lifetime = {0.8f, 1.2f};
    sparks->start_size = 0.05f;
    sparks->gravity_modifier = 0.5f;
    sparks->start_color = {1.0f, 0.85f, 0.3f, 1.0f};
    sparks->color_over_lifetime = true;
    sparks->color_at_death = {1.0f, 0.3f, 0.1f, 0.0f};
    sparks->render_mode = ParticleRenderMode::stretched;
    sparks->speed_scale = 0.04f;
    sparks->simulation_space = ParticleSpace::world;
    // Sand and dust drifting along the ground, turning.
    ParticleSystem* dust = add("Dust", {0, -4.0f}, 0.0f, 3000);
    dust->shape = ParticleShape::box;
    dust->box_size = {17.0f, 1.0f};
    dust->start_speed = {0.2f, 0.6f};
    dust->start_lifetime = {1.5f, 2.5f};
    dust->start_size = {0.05f, 0.1f};
    dust->start_rotation = {0.0f, 360.0f};
    dust->rotation_speed = {-90.0f, 90.0f};
    dust->start_color = {0.76f, 0.62f, 0.4f, 0.7f};
    dust->start_color_alt = {0.6f, 0.5f, 0.35f, 0.5f};
    dust->size_over_lifetime = true;
    dust->size_at_death = 0.3f;
    // Smoke from the chimney: a sprite, growing and fading.
    ParticleSystem* smoke = add("Smoke", {3, -1.0f}, 10.0f, 1000);
    smoke->cone_angle = 15.0f;
    smoke->radius = 0.1f;
    smoke->start_speed = {1.0f, 1.5f};
    smoke->start_lifetime = {2.0f, 3.0f};
    smoke->start_size = {0.1f, 0.15f};
    smoke->sprite = "sprites/ui/round.svg";
    smoke->start_color = {0.35f, 0.35f, 0.38f, 0.7f};
    smoke->color_over_lifetime = true;
    smoke->color_at_death = {1, 1, 1, 0};
    smoke->size_over_lifetime = true;
    smoke->size_at_death = 2.5f;
    smoke->simulation_space = ParticleSpace::world;
  }

  ParticleSystem* add(const char* name, Vec2 at, float rotation, int count) {
    GameObject* o = world.create_object(name);
    o->set_position({at.x, at.y, 0});
    o->set_local_rotation(rotation);
    auto* ps = o->add_component<ParticleSystem>();
    ps->max_particles = count;
    // Twice the rate that the shortest life would need: every system stays at its cap.
    ps->rate_over_time = 2.0f * float(count) / 0.8f;
    effects.push_back(ps);
    return ps;
  }

  int live() const {
    int n = 0;
    for (auto* e : effects) n += e->particle_count();
    return n;
  }

  static SystemsOptions options() {
    SystemsOptions o;
    o.headless_video = true;
    o.width = 1280;
    o.height = 720;
    return o;
  }
};

// Argument: rasteriser threads (0: as many as the machine offers, up to 8).
void BM_Particles10000UpdatedAndDrawn(benchmark::State& state) {
  SoftRaster::set_threads(int(state.range(0)));
  ParticleScene s;
  for (int i = 0; i < 240; ++i) s.world.step(1.0 / 60);  // past the longest life: at the caps
  s.systems.draw();
  const int drawn = s.systems.graphics()->stats().particles_drawn;
  if (s.live() != 10000 || drawn < 9000) {
    state.SkipWithError("the scene does not hold 10,000 particles in view");
    return;
  }
  for (auto _ : state) {
    s.world.step(1.0 / 60);
    s.systems.draw();
  }
  // RAILHAUL_BENCH_FRAME=file.png keeps the last frame, to look at.
  if (const char* shot = std::getenv("RAILHAUL_BENCH_FRAME")) s.systems.save_png(shot);
  state.counters["live"] = s.live();
  state.counters["drawn"] = s.systems.graphics()->stats().particles_drawn;
  state.counters["draw_calls"] = s.systems.graphics()->stats().draw_calls;
}
BENCHMARK(BM_Particles10000UpdatedAndDrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The simulation alone (no drawing): what the effects cost a headless run.
void BM_Particles10000Updated(benchmark::State& state) {
  ParticleScene s;
  for (int i = 0; i < 240; ++i) s.world.step(1.0 / 60);
  for (auto _ : state) s.world.step(1.0 / 60);
  state.counters["live"] = s.live();
}
BENCHMARK(BM_Particles10000Updated)->Unit(benchmark::kMicrosecond);

struct CullingScene {
  World world;
  GameObject* cam_object = world.create_object("Main Camera");
  Camera* camera = cam_object->add_component<Camera>();
  std::vector<SpriteRenderer*> sprites;
  std::vector<BoundingSphere> spheres;
  CullingGroup group{world};
  float middle = 0.0f;

  explicit CullingScene(int count) {
    log::set_min_level(LogLevel::warning);
    for (int i = 0; i < count; ++i) {
      GameObject* o = world.create_object("chunk");
      o->set_position({float(i), float(i % 3) - 1.0f, 0});
      auto* sr = o->add_component<SpriteRenderer>();
      sr->set_enabled(false);
      sprites.push_back(sr);
      spheres.push_back({o->position(), 0.5f + float(i % 4) * 0.25f});
    }
    group.set_bounding_spheres(spheres);
    group.set_target_camera(camera);
    group.on_state_changed = [this](const CullingGroupEvent& e) { sprites[size_t(e.index)]->set_enabled(e.is_visible); };
    middle = float(count) * 0.5f;
  }
  void look(int frame) {
    // To and fro by 6 units about the middle: a few spheres enter and leave every frame.
    cam_object->set_position({middle + 6.0f * std::sin(float(frame) * 0.05f), 0, -10});
    group.evaluate();
  }
  bool agrees_with_geometry() const {
    Rect v = camera->world_rect();
    for (size_t i = 0; i < spheres.size(); ++i) {
      const BoundingSphere& s = spheres[i];
      float dx = std::max({v.x - s.position.x, 0.0f, s.position.x - (v.x + v.w)});
      float dy = std::max({v.y - s.position.y, 0.0f, s.position.y - (v.y + v.h)});
      if ((dx * dx + dy * dy <= s.radius * s.radius) != sprites[i]->enabled()) return false;
    }
    return true;
  }
};

void BM_CullingSpheresAlongALine(benchmark::State& state) {
  CullingScene s(int(state.range(0)));
  for (int f = 0; f < 200; ++f) {
    s.look(f);
    if (!s.agrees_with_geometry()) {
      state.SkipWithError("culling disagrees with the geometry");
      return;
    }
  }
  int frame = 0;
  for (auto _ : state) s.look(frame++);
  state.counters["visible"] = double(Renderable::all().size());
}
BENCHMARK(BM_CullingSpheresAlongALine)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
