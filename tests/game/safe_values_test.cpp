/*
 * Checks that the salted number wrappers give back exactly what was stored, while the stored word
 * changes with a fresh salt. It also checks that drawing those salts leaves the game's seeded
 * random sequence untouched.
 */
#include <gtest/gtest.h>

#include <bit>
#include <limits>

#include "engine/core/random.h"
#include "game/Defense/SafeFloat.h"
#include "game/Defense/SafeInt.h"

namespace {

TEST(SafeValues, ReadBackBitForBitAndRedrawTheSaltOnEveryStore) {
  for (int32_t v : {0, 1, -1, 123456, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
    rh::SafeInt s = v;
    EXPECT_EQ(int32_t(s), v);
    EXPECT_EQ(int32_t(s), v) << "reading twice gives the same number";
    EXPECT_TRUE(s == v);
  }
  const float floats[] = {0.0f, -0.0f, 1.5f, -3.25e-20f, std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), std::bit_cast<float>(0x7fc00001u),
                          std::bit_cast<float>(0xffa00000u)};
  for (float f : floats) {
    rh::SafeFloat s = f;
    // Bits are compared because a NaN never equals itself and -0.0 equals 0.0, so == would miss a
    // changed payload or sign.
    EXPECT_EQ(std::bit_cast<uint32_t>(float(s)), std::bit_cast<uint32_t>(f));
  }
  int differing = 0;
  for (int i = 0; i < 32; ++i) {
    rh::SafeInt a = 77, b = 77;
    differing += a.masked_word() != b.masked_word();
    EXPECT_GE(a.salt(), -(1 << 29));
    EXPECT_LE(a.salt(), (1 << 29) - 2);
  }
  // Equal values should mask differently, but random salts may coincide, so a few matches in 32
  // pairs are tolerated.
  EXPECT_GT(differing, 28);
}

TEST(SafeValues, EqualityAndTextAndDefaults) {
  rh::SafeFloat f = 1.5f;
  EXPECT_TRUE(f == 1.5f);
  EXPECT_FALSE(f == 1.25f);
  EXPECT_EQ(f.ToString(), "1.5");
  EXPECT_EQ(rh::SafeInt(-42).ToString(), "-42");
  EXPECT_EQ(int32_t(rh::SafeInt()), 0);
  EXPECT_EQ(std::bit_cast<uint32_t>(float(rh::SafeFloat())), 0u);
}

TEST(SafeValues, StoringMoneyLeavesTheGameRandomSourceAlone) {
  eng::random().seed(101);
  int first = eng::random().range(0, 1000000);
  // Reseeding restarts the sequence, so the draw after 100 stores must equal `first`.
  eng::random().seed(101);
  rh::SafeInt s;
  for (int i = 0; i < 100; ++i) s = i;
  EXPECT_EQ(int32_t(s), 99);
  EXPECT_EQ(eng::random().range(0, 1000000), first);
}

}  // namespace
