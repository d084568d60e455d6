#include "engine/core/random.h"

namespace eng {

RandomSource& random() {
  static RandomSource source{static_cast<uint32_t>(std::random_device{}())};
  return source;
}

// The draws below are written out instead of using <random>'s distributions, whose results
// differ between standard libraries: a seeded run must give the same track everywhere.

float RandomSource::value() {
  // 24 random bits mapped onto [0, 1] with both ends reachable.
  uint32_t bits = engine_() >> 8;
  return float(bits) / float((1u << 24) - 1u);
}

float RandomSource::range(float a, float b) {
  float t = value();
  float r = a + (b - a) * t;
  // Rounding must not step outside the bounds.
  float lo = a < b ? a : b;
  float hi = a < b ? b : a;
  if (r < lo) r = lo;
  if (r > hi) r = hi;
  return r;
}

int RandomSource::range(int a, int b) {
  if (b <= a) return a;
  uint64_t span = uint64_t(int64_t(b) - int64_t(a));
  // Rejection sampling keeps the draw unbiased.
  uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
  uint64_t x;
  do {
    x = engine_();
  } while (x >= limit);
  return int(int64_t(a) + int64_t(x % span));
}

}  // namespace eng
