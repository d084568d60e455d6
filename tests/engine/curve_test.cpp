// The effects' shaping helpers: keyed curves, 2D Perlin noise, 8-bit colour blends, a rain
// preset's rebuilt noise curve, and the particles' sway.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "game/VFX/Weather.h"

namespace {

TEST(KeyCurve, HoldsTheEndsAndEasesBetweenKeys) {
  eng::KeyCurve c;
  EXPECT_EQ(c.evaluate(0.3f), 0);
  c.keys = {{0, 1}};
  EXPECT_EQ(c.evaluate(-5), 1);
  EXPECT_EQ(c.evaluate(5), 1);
  // The last key carries explicit slopes of -2; the first two leave theirs out and so are flat.
  c.keys = {{0, 0}, {1, 1}, {2, 0, -2, -2}};
  struct Case {
    float t, v;
  } cases[] = {{-1, 0}, {0, 0}, {0.5f, 0.5f}, {0.25f, 0.15625f}, {1, 1}, {3, 0}, {NAN, 0}};
  // Between flat keys the value is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625. Times
  // outside the keys take the nearest end value.
  for (const Case& k : cases) EXPECT_NEAR(c.evaluate(k.t), k.v, 1e-6f) << k.t;
  // The last segment leaves 1 flat and arrives at 0 with slope -2.
  EXPECT_NEAR(c.evaluate(1.5f), 0.5f + 0.125f * 2, 1e-6f);
  EXPECT_TRUE(c.valid());
  // Two keys at one time leave a segment of zero length, so valid() must reject the pair.
  c.keys = {{0, 0}, {0, 1}};
  EXPECT_FALSE(c.valid());
}

TEST(PerlinNoise, SmoothSameEverywhereInRangeAndHalfOnTheLattice) {
  float lo = 1, hi = 0;
  for (int i = 0; i < 4000; ++i) {
    // The two steps differ, so the walk crosses lattice cells at many offsets, including negative
    // x from -20 up to about 49.
    const float x = i * 0.0173f - 20, y = i * 0.0311f + 3;
    const float n = eng::perlin_noise(x, y);
    ASSERT_GE(n, 0);
    ASSERT_LE(n, 1);
    lo = std::min(lo, n);
    hi = std::max(hi, n);
    ASSERT_NEAR(eng::perlin_noise(x + 1e-3f, y), n, 0.01f);  // continuous
  }
  EXPECT_LT(lo, 0.3f);
  EXPECT_GT(hi, 0.7f);
  // Gradient noise vanishes on whole coordinates, and 0.5 is that zero moved into the 0 to 1
  // range.
  EXPECT_EQ(eng::perlin_noise(3, -7), 0.5f);
  EXPECT_EQ(eng::perlin_noise(0.37f, 0.81f), eng::perlin_noise(0.37f, 0.81f));
  EXPECT_EQ(eng::perlin_noise(NAN, 1), 0.5f);
}

TEST(Color32, LerpClampsAndTruncates) {
  const eng::Color32 a{0, 0, 255, 255}, b{255, 100, 0, 0};
  // Halfway between 0 and 255 is 127.5, cut to 127. At 0.999 the channels are 254.7, 99.9 and
  // 0.255, which become 254, 99 and 0, so rounding to nearest would fail here.
  EXPECT_EQ(eng::Color32::lerp(a, b, 0.5f), (eng::Color32{127, 50, 127, 127}));
  EXPECT_EQ(eng::Color32::lerp(a, b, 0.999f), (eng::Color32{254, 99, 0, 0}));
  EXPECT_EQ(eng::Color32::lerp(a, b, -1), a);
  EXPECT_EQ(eng::Color32::lerp(a, b, 7), b);
  EXPECT_EQ(eng::Color32::lerp(a, b, NAN), a);
  EXPECT_EQ(b.to_color(), (eng::Color{1, 100 / 255.0f, 0, 0}));
}

TEST(RainPreset, NoiseCurveOfTenKeysFromItsSeedAloneAndTheGameSequenceUntouched) {
  eng::random().seed(99);
  // A second source with the same seed. If generating the curve drew from the shared sequence, the
  // two next draws compared at the end would differ.
  eng::RandomSource reference(99);
  rh::RainVFXPreset p;
  p.perlinNoiseSeed = 0.37f;
  p.GeneratePerlinNoise();
  ASSERT_EQ(p.noiseCurve.keys.size(), 10u);
  EXPECT_EQ(p.noiseCurve.keys.front().value, 0.5f);
  EXPECT_EQ(p.noiseCurve.keys.back().value, 0.5f);
  float lo = 1, hi = 0;
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_NEAR(p.noiseCurve.keys[i].time, i * 0.1f, 1e-6f);
    lo = std::min(lo, p.noiseCurve.keys[i].value);
    hi = std::max(hi, p.noiseCurve.keys[i].value);
  }
  EXPECT_EQ(lo, 0);  // scaled by the minimum and maximum of the ten draws (one of them may be
  EXPECT_LE(hi, 1);  // at an end that is then set to 0.5)
  // A separate preset given the same seed must build an equal curve, which shows that nothing but
  // the seed feeds it.
  rh::RainVFXPreset again;
  again.perlinNoiseSeed = 0.37f;
  again.GeneratePerlinNoise();
  EXPECT_EQ(again.noiseCurve, p.noiseCurve);
  EXPECT_EQ(eng::random().next_u32(), reference.next_u32());
}

TEST(ParticleNoise, SwaysSidewaysWithoutTurningTheVelocityOrTheGameSequence) {
  eng::World world;
  eng::random().seed(5);
  eng::RandomSource reference(5);
  auto* ps = world.create_object("Snow")->add_component<eng::ParticleSystem>();
  // Emission over time, speed, radius and cone are all zero, so the noise is the one thing left
  // that can move a particle. The 10 s lifetime outlasts the simulated second.
  ps->rate_over_time = 0;
  ps->start_speed = 0;
  ps->start_lifetime = 10;
  ps->radius = 0;
  ps->cone_angle = 0;
  ps->noise_strength = 2;
  ps->noise_frequency = 0.5f;
  ps->emit(10000);
  float moved = 0;
  // Thirty steps of 1/30 s make one second, so a strength of 2 can carry a particle 2 units at
  // most.
  for (int i = 0; i < 30; ++i) ps->simulate(1 / 30.0f);
  for (const auto& p : ps->particles()) {
    ASSERT_EQ(p.velocity, eng::Vec2(0, 0));
    ASSERT_EQ(p.position.y, 0);
    moved = std::max(moved, std::fabs(p.position.x));
  }
  EXPECT_GT(moved, 0.5f);
  EXPECT_LE(moved, 2.0f + 1e-3f);  // at most strength × 1 s
  EXPECT_EQ(eng::random().next_u32(), reference.next_u32());
}

}  // namespace
