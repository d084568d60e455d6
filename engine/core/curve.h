#pragma once
// Keyed float curves and 2D Perlin noise: the designers' shaping tools (a rain preset's noise
// curve, for one).
//
// A KeyCurve holds keys (time, value and the slopes either side) in rising time. Between two
// keys it follows the cubic Hermite segment through them with the keys' slopes (flat slopes,
// the default, ease in and out); before the first key and after the last it holds their values.
// No keys give 0.
#include <vector>

#include "engine/core/saved_text.h"

namespace eng {

struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  float in_tangent = 0.0f;   // slope arriving at the key
  float out_tangent = 0.0f;  // slope leaving it
  RH_SAVED_FIELDS(time, value, in_tangent, out_tangent)
  bool operator==(const CurveKey&) const = default;
};

struct KeyCurve {
  std::vector<CurveKey> keys;
  RH_SAVED_FIELDS(keys)
  bool operator==(const KeyCurve&) const = default;

  float evaluate(float t) const;
  // True when the keys' times rise strictly and every number is finite.
  bool valid() const;
};

// Perlin's gradient noise in the plane, in 0..1 (0.5 on every whole-number point), smooth and
// the same on every machine: the lattice's permutation is built once from a fixed seed.
float perlin_noise(float x, float y);

}  // namespace eng
