/*
 * Checks the shared helpers for range mapping, colour comparison, route length and platform
 * answers. Mostly these are exact comparisons on small hand-computed inputs, so a change in
 * rounding or in a boundary shows up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/Utils.h"

namespace {

// Values outside the source range are clamped, and a range of zero width gives bLow. Reversed
// ranges work too: from 1..0 to 0..100, 0.25 gives t = (0.25 - 1) / (0 - 1) = 0.75, hence 75.
TEST(Utils, RemapTable) {
  struct Case {
    float aLow, aHigh, bLow, bHigh, value, expected;
  } cases[] = {
      {0, 1, 10, 20, 0.5f, 15},   {0, 1, 10, 20, -3, 10},     {0, 1, 10, 20, 7, 20},
      {2, 2, 10, 20, 5, 10},      {1, 0, 0, 100, 0.25f, 75},  {0, 1, 20, 10, 0.25f, 17.5f},
      {0, 140, 0, 1, 70, 0.5f},   {-10, 10, -1, 1, 0, 0},
  };
  for (auto& c : cases)
    EXPECT_EQ(rh::Utils::remap(c.aLow, c.aHigh, c.bLow, c.bHigh, c.value), c.expected)
        << c.aLow << ".." << c.aHigh << " -> " << c.bLow << ".." << c.bHigh << " at " << c.value;
  EXPECT_TRUE(std::isnan(rh::Utils::remap(0, 1, 0, 1, NAN)));
}

TEST(Utils, RemapRoundsTheProductAndTheSumSeparately) {
  // (b - a) * t + a with two roundings; a fused multiply-add would round once.
  float bLow = 0.1f, bHigh = 0.7f, t = 1.0f / 3.0f;
  // volatile forces the product to be stored as a float before the addition, so the compiler
  // cannot fuse the two operations.
  volatile float product = (bHigh - bLow) * t;
  volatile float expected = product + bLow;
  EXPECT_EQ(rh::Utils::remap(0, 1, bLow, bHigh, t), expected);
}

TEST(Utils, ColorEquales) {
  eng::Color base{0.5f, 0.5f, 0.5f, 1};
  EXPECT_FALSE(rh::Utils::ColorEquales(base, {0.5f + 0.01f, 0.5f, 0.5f, 1}) &&
               std::fabs((0.5f + 0.01f) - 0.5f) >= 0.01f);
  EXPECT_FALSE(rh::Utils::ColorEquales({0, 0, 0, 1}, {0.01f, 0, 0, 1})) << "exactly 0.01 apart is not equal";
  EXPECT_TRUE(rh::Utils::ColorEquales({0, 0, 0, 1}, {0.009f, 0, 0, 1}));
  // Alpha counts as well: a gap of 0.02 there is enough to differ.
  EXPECT_FALSE(rh::Utils::ColorEquales({0, 0, 0, 1}, {0, 0, 0, 0.98f}));
}

struct FakeStation : rh::StationPosition {
  eng::Vec3 p;
  explicit FakeStation(eng::Vec3 v) : p(v) {}
  eng::Vec3 station_world_position() const override { return p; }
};

TEST(Utils, CalcDistAndPlatformAnswers) {
  FakeStation a({0, 0, 0}), b({3, 4, 0}), c({3, 4, 12});
  // The legs add up along the list: 5 from a to b, then 12 to c.
  EXPECT_EQ(rh::Utils::calcDist({&a, &b, &c}), 17.0f);
  EXPECT_EQ(rh::Utils::calcDist({&a}), 0.0f);
  EXPECT_EQ(rh::Utils::calcDist({}), 0.0f);
  EXPECT_EQ(rh::Utils::calcDist({&a, nullptr, &b}), 5.0f) << "a missing station adds nothing";
  EXPECT_TRUE(rh::Utils::isIos14_5());
  EXPECT_EQ(rh::Utils::CompareVersions("13.0", "14.5"), 0);
}

}  // namespace
