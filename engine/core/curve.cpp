/*
 * Evaluates Hermite key curves and a repeatable 2D gradient noise. A curve lookup walks the keys
 * in order and relies on the strictly rising, finite times that valid() checks but evaluate() does
 * not. The noise hashes the four corners of a lattice cell through one shared table, built on
 * first use, and blends their gradients.
 */
#include "engine/core/curve.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace eng {

float KeyCurve::evaluate(float t) const {
  if (keys.empty()) return 0.0f;
  if (!(t > keys.front().time)) return keys.front().value;  // NaN holds the first key too
  if (t >= keys.back().time) return keys.back().value;
  size_t i = 1;
  while (i + 1 < keys.size() && keys[i].time <= t) ++i;
  const CurveKey& a = keys[i - 1];
  const CurveKey& b = keys[i];
  const float span = b.time - a.time;
  if (!(span > 0.0f)) return b.value;
  const float s = (t - a.time) / span, s2 = s * s, s3 = s2 * s;
  // Slopes are per unit of time while s runs from 0 to 1, hence the factor span below. Halfway
  // between values 0 and 10 with flat slopes, h00 = h01 = 0.5 gives 5.
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * span * a.out_tangent + h01 * b.value + h11 * span * b.in_tangent;
}

bool KeyCurve::valid() const {
  for (size_t i = 0; i < keys.size(); ++i) {
    const CurveKey& k = keys[i];
    if (!std::isfinite(k.time) || !std::isfinite(k.value) || !std::isfinite(k.in_tangent) ||
        !std::isfinite(k.out_tangent))
      return false;
    if (i > 0 && !(k.time > keys[i - 1].time)) return false;
  }
  return true;
}

namespace {

// The lattice's permutation of 0..255, twice over so corner lookups never wrap.
const std::array<uint8_t, 512>& permutation() {
  static const std::array<uint8_t, 512> p = [] {
    std::array<uint8_t, 256> q{};
    for (int i = 0; i < 256; ++i) q[i] = uint8_t(i);
    uint32_t s = 0x2545f491u;  // xorshift32: fixed, independent of the standard library
    // Fisher-Yates shuffle; another seed or order of steps would give different noise.
    for (int i = 255; i > 0; --i) {
      s ^= s << 13;
      s ^= s >> 17;
      s ^= s << 5;
      std::swap(q[i], q[s % uint32_t(i + 1)]);
    }
    std::array<uint8_t, 512> out{};
    for (int i = 0; i < 512; ++i) out[i] = q[i & 255];
    return out;
  }();
  return p;
}

// First and second derivatives are zero at 0 and 1, so neighbouring cells join smoothly.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// The dot of the offset (x, y) with one of eight gradients picked by the hash.
float grad(uint8_t h, float x, float y) {
  switch (h & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}

}  // namespace

float perlin_noise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const float fx = std::floor(x), fy = std::floor(y);
  // The pattern repeats every 256 units; negatives wrap too, -1 becoming 255.
  const int xi = int(int64_t(fx) & 255), yi = int(int64_t(fy) & 255);
  const float dx = x - fx, dy = y - fy;
  const auto& p = permutation();
  // The largest index is 255 + 255 + 1 = 511, the table's last entry.
  const uint8_t aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1], ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
  const float u = fade(dx), v = fade(dy);
  const float x1 = grad(aa, dx, dy) + (grad(ba, dx - 1, dy) - grad(aa, dx, dy)) * u;
  const float x2 = grad(ab, dx, dy - 1) + (grad(bb, dx - 1, dy - 1) - grad(ab, dx, dy - 1)) * u;
  const float n = x1 + (x2 - x1) * v;  // within -1..1
  const float out = 0.5f + 0.5f * n;
  return out < 0 ? 0 : (out > 1 ? 1 : out);
}

}  // namespace eng
