/*
 * Checks the event type and the random source. The event tests connect handlers that alter the
 * connections during a raise and record who was called, then let connections end before and after
 * their event. The random tests draw many values against the bounds and compare two sources
 * brought to one seed by different routes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/event.h"
#include "engine/core/random.h"

namespace {

TEST(Event, HandlersMayDisconnectThemselvesAndOthersDuringARaise) {
  eng::Event<int> ev;
  std::vector<std::string> calls;
  // Declared ahead of the handlers, which capture them by reference and so can disconnect
  // themselves or a later one.
  eng::Connection a, b, c;
  a = ev.connect([&](int) {
    calls.push_back("a");
    a.disconnect();  // itself
    b.disconnect();  // a later one: not called in this raise
  });
  b = ev.connect([&](int) { calls.push_back("b"); });
  c = ev.connect([&](int v) {
    calls.push_back("c");
    // Connected in the middle of a raise, so it first runs in the next one.
    if (v == 1) ev.connect([&](int) { calls.push_back("late"); });
  });
  ev.raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
  calls.clear();
  ev.raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"c", "late"}));
}

TEST(Event, ScopedConnectionDisconnectsAndOutlivesTheEvent) {
  eng::ScopedConnection keep;
  int n = 0;
  {
    eng::Event<> ev;
    {
      eng::ScopedConnection scoped = ev.connect([&] { ++n; });
      ev.raise();
    }
    ev.raise();
    keep = ev.connect([&] { ++n; });
  }
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(keep.connected());  // the event is gone; disconnecting later is harmless
}

TEST(Random, DrawRules) {
  eng::RandomSource r(42);
  bool saw_lo = false, saw_hi_minus_one = false;
  // With four possible values, 20000 draws make it practically certain that both 3 and 6 turn up.
  for (int i = 0; i < 20000; ++i) {
    int v = r.range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7) << "the upper end is excluded";
    saw_lo |= v == 3;
    saw_hi_minus_one |= v == 6;
    float f = r.range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    float g = r.range(5.0f, 2.0f);
    ASSERT_GE(g, 2.0f) << "reversed bounds fall between them";
    ASSERT_LE(g, 5.0f);
  }
  EXPECT_TRUE(saw_lo && saw_hi_minus_one);
  EXPECT_EQ(r.range(4, 4), 4);
  // Reversed whole-number bounds return the first one, unlike the float draw above.
  EXPECT_EQ(r.range(9, 2), 9);
  EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
}

TEST(Random, SeedingRepeatsTheSequence) {
  eng::RandomSource a(101), b(7);
  b.seed(101);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
  // The float draw reaches both ends.
  eng::RandomSource c(1);
  float lo = 1, hi = 0;
  // Two million even draws put about twenty within 1e-5 of each end.
  for (int i = 0; i < 2000000; ++i) {
    float v = c.value();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 1e-5f);
  EXPECT_GT(hi, 1.0f - 1e-5f);
}

}  // namespace
