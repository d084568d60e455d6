// Particle systems: the cap, game time, their own random source, shapes that turn with the
// object, local and world space, one culled batch, and no allocation once warmed up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "tests/render/headless_stage.h"

// Counts allocations of this test program while a test asks for it.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// Out of line, so the compiler never pairs an inlined free() with a new expression.
__attribute__((noinline)) void* operator new(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The no-throw form too: the library's temporary buffers use it and hand it back to the plain
// delete above, and every form that delete frees must come from malloc.
__attribute__((noinline)) void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using namespace eng;
using Stage = test::HeadlessStage;

ParticleSystem* make_system(World& world, const char* name = "Sparks") {
  GameObject* o = world.create_object(name);
  auto* ps = o->add_component<ParticleSystem>();
  ps->start_lifetime = {2.0f, 3.0f};
  ps->start_speed = {1.0f, 2.0f};
  ps->start_size = 0.2f;
  return ps;
}

void frames(World& w, int n) {
  for (int i = 0; i < n; ++i) w.step(1.0 / 60);
}

TEST(ParticleSystem, NeverHoldsMoreThanItsCap) {
  World world;
  ParticleSystem* ps = make_system(world);
  ps->max_particles = 300;
  ps->rate_over_time = 20000.0f;
  // Data may ask for absurd bursts: they fill the cap, never hang the frame.
  ps->bursts = {{0.0f, 5000, 3, 0.1f}, {0.0f, 10, 1'000'000'000, 0.0f}, {0.5f, 2'000'000'000, 1, 0.0f}};
  for (int i = 0; i < 120; ++i) {
    frames(world, 1);
    ASSERT_LE(ps->particle_count(), 300) << "frame " << i;
  }
  EXPECT_EQ(ps->particle_count(), 300);
  ps->emit(1000);
  EXPECT_EQ(ps->particle_count(), 300);
  ps->max_particles = 50'000'000;  // beyond the engine's own bound
  ps->emit(ParticleSystem::kMaxParticles * 2);
  EXPECT_EQ(ps->particle_count(), ParticleSystem::kMaxParticles);
}

TEST(ParticleSystem, StandsStillAtTimeScaleZeroAndRunsInGameTime) {
  World world;
  ParticleSystem* ps = make_system(world);
  ps->gravity_modifier = 1.0f;
  ps->rotation_speed = 90.0f;
  frames(world, 30);
  ASSERT_GT(ps->particle_count(), 0);
  const auto before = ps->particles();
  const float cycle = ps->cycle_time();
  world.time().time_scale = 0.0f;
  frames(world, 120);
  ASSERT_EQ(ps->particle_count(), int(before.size()));
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(ps->particles()[i].position, before[i].position);
    EXPECT_EQ(ps->particles()[i].age, before[i].age);
    EXPECT_EQ(ps->particles()[i].rotation, before[i].rotation);
  }
  EXPECT_EQ(ps->cycle_time(), cycle);
  world.time().time_scale = 1.0f;
  frames(world, 1);
  EXPECT_NE(ps->particles()[0].position, before[0].position);
}

TEST(ParticleSystem, LeavesTheGamesSeededRandomSequenceAlone) {
  Stage stage;
  eng::random().seed(2024);
  RandomSource reference(2024);
  ParticleSystem* rain = make_system(stage.world, "Rain");
  rain->max_particles = 20000;
  rain->bursts = {{0.0f, 6000, 1, 0.0f}};
  rain->rate_over_time = 3000.0f;
  rain->start_color_alt = {0.5f, 0.5f, 1.0f, 1.0f};
  rain->start_rotation = {0.0f, 360.0f};
  ParticleSystem* dust = make_system(stage.world, "Dust");
  dust->shape = ParticleShape::box;
  dust->simulation_space = ParticleSpace::world;
  dust->emit(1000);
  for (int i = 0; i < 90; ++i) stage.frame();  // simulated and drawn
  ASSERT_GE(rain->particle_count() + dust->particle_count(), 10000);
  for (int i = 0; i < 16; ++i) ASSERT_EQ(eng::random().next_u32(), reference.next_u32()) << "draw " << i;
}

TEST(ParticleSystem, LifetimeBurstsStopAndASingleShot) {
  World world;
  ParticleSystem* ps = make_system(world);
  ps->looping = false;
  ps->duration = 1.0f;
  ps->rate_over_time = 0.0f;
  ps->start_lifetime = 0.25f;
  ps->bursts = {{0.2f, 40, 2, 0.3f}};  // at 0.2 s and 0.5 s
  frames(world, 6);                     // 0.1 s
  EXPECT_EQ(ps->particle_count(), 0);
  frames(world, 12);  // 0.3 s
  EXPECT_EQ(ps->particle_count(), 40);
  frames(world, 15);  // 0.55 s: the first burst has died, the second is out
  EXPECT_EQ(ps->particle_count(), 40);
  frames(world, 60);
  EXPECT_EQ(ps->particle_count(), 0);
  EXPECT_FALSE(ps->is_playing());  // a single shot ends by itself

  ps->looping = true;
  ps->rate_over_time = 100.0f;
  ps->play();
  frames(world, 30);
  ASSERT_GT(ps->particle_count(), 0);
  ps->stop();  // emission ends, live particles run out
  const int live = ps->particle_count();
  frames(world, 1);
  EXPECT_LE(ps->particle_count(), live);
  EXPECT_GT(ps->particle_count(), 0);
  frames(world, 40);
  EXPECT_EQ(ps->particle_count(), 0);
  ps->play();
  frames(world, 10);
  ps->stop(true);
  EXPECT_EQ(ps->particle_count(), 0);
}

TEST(ParticleSystem, ShapesTurnWithTheObject) {
  struct Case {
    ParticleShape shape;
    float rotation;
    Vec2 axis;  // where "up" points in the world
  };
  const Case cases[] = {{ParticleShape::cone, 0, {0, 1}},    {ParticleShape::cone, 90, {-1, 0}},
                        {ParticleShape::cone, 180, {0, -1}}, {ParticleShape::box, 0, {0, 1}},
                        {ParticleShape::box, -90, {1, 0}}};
  for (const Case& c : cases) {
    World world;
    ParticleSystem* ps = make_system(world);
    ps->play_on_awake = false;
    ps->shape = c.shape;
    ps->cone_angle = 20.0f;
    ps->box_size = {4.0f, 0.5f};
    ps->simulation_space = ParticleSpace::world;
    ps->game_object().set_position({10, 5, 0});
    ps->game_object().set_local_rotation(c.rotation);
    ps->emit(200);
    for (const auto& p : ps->particles()) {
      const Vec2 dir = p.velocity.normalized();
      const float along = Vec2::dot(dir, c.axis);
      if (c.shape == ParticleShape::cone) {
        ASSERT_GE(along, std::cos(20.0f * kDeg2Rad) - 1e-4f) << "rotation " << c.rotation;
      } else {
        ASSERT_NEAR(along, 1.0f, 1e-4f) << "rotation " << c.rotation;
        // Inside the turned box: 4 wide across the axis, 0.5 along it.
        const Vec2 d = p.position - Vec2{10, 5};
        ASSERT_LE(std::fabs(Vec2::dot(d, c.axis)), 0.25f + 1e-4f);
        ASSERT_LE(std::fabs(d.x * c.axis.y - d.y * c.axis.x), 2.0f + 1e-4f);
      }
    }
  }
}

TEST(ParticleSystem, LocalParticlesMoveWithTheObjectWorldOnesStayBehind) {
  Stage stage;
  ParticleSystem* local = make_system(stage.world, "Local");
  ParticleSystem* world_space = make_system(stage.world, "World");
  world_space->simulation_space = ParticleSpace::world;
  for (ParticleSystem* ps : {local, world_space}) {
    ps->play_on_awake = false;
    ps->stop(true);
    ps->start_speed = 0.0f;
    ps->shape = ParticleShape::box;
    ps->box_size = {0, 0};
    ps->emit(1);
  }
  local->game_object().set_position({3, 0, 0});
  world_space->game_object().set_position({3, 0, 0});
  stage.world.step(1.0 / 60);
  EXPECT_NEAR(local->world_bounds().x + local->world_bounds().w * 0.5f, 3.0f, 1e-4f);
  EXPECT_NEAR(world_space->world_bounds().x + world_space->world_bounds().w * 0.5f, 0.0f, 1e-4f);
}

TEST(ParticleSystem, DrawsOneBatchCulledToTheCameraWithoutAllocating) {
  Stage stage;  // 320×180, a view 17.8 × 10 units around the origin
  ParticleSystem* ps = make_system(stage.world);
  ps->play_on_awake = false;
  ps->stop(true);
  ps->start_speed = 0.0f;
  ps->start_size = 1.0f;
  ps->start_color = {1, 0, 0, 1};
  ps->start_color_alt = ps->start_color;
  ps->shape = ParticleShape::box;
  ps->box_size = {30.0f, 0.0f};  // a row from x = -15 to 15: half of it outside the view
  ps->max_particles = 2000;
  ps->emit(2000);
  FrameImage f = stage.frame();
  const FrameStats& stats = stage.systems.graphics()->stats();
  EXPECT_EQ(stats.draw_calls, 1);
  EXPECT_GT(stats.particles_drawn, 1000);
  EXPECT_LT(stats.particles_drawn, 1400);  // the ones beyond the view's edges are left out
  Color mid = f.at(160, 90);
  EXPECT_GT(mid.r, 0.9f);
  EXPECT_LT(mid.g, 0.1f);
  EXPECT_LT(f.at(160, 20).r, 0.1f);  // above the row: background

  // Far from the camera the whole system is left out.
  ps->game_object().set_position({200, 0, 0});
  stage.frame();
  EXPECT_EQ(stage.systems.graphics()->stats().particles_drawn, 0);
  ps->game_object().set_position({0, 0, 0});

  // Warmed up: further frames of simulating and drawing allocate nothing.
  ps->clear();
  ps->start_lifetime = 0.5f;
  ps->rate_over_time = 3000.0f;
  ps->play();
  Graphics& g = *stage.systems.graphics();
  for (int i = 0; i < 60; ++i) {
    ps->simulate(1.0f / 60);
    ps->draw(g, *stage.camera);
    g.draw().flush();
  }
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 60; ++i) {
    ps->simulate(1.0f / 60);
    ps->draw(g, *stage.camera);
    g.draw().flush();
  }
  g_counting = false;
  EXPECT_GT(ps->particle_count(), 1000);
  EXPECT_EQ(g_allocations.load(), 0);
}

}  // namespace
