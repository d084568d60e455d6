/*
 * Looks up named parameters, with a fallback for a missing name, and mixes the fog colours into a
 * renderer's colour.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace eng {

Color Material::get_color(const std::string& key) const {
  auto it = colors_.find(key);
  return it == colors_.end() ? Color{0, 0, 0, 0} : it->second;
}

float Material::get_float(const std::string& key, float fallback) const {
  auto it = floats_.find(key);
  return it == floats_.end() ? fallback : it->second;
}

float Material::fill_share() const {
  auto it = floats_.find("_Fullnes");
  if (it == floats_.end()) return 1.0f;
  float v = it->second;
  // Only NaN differs from itself, and std::clamp would let it through.
  if (!(v == v)) return 0.0f;
  return std::clamp(v, 0.0f, 1.0f);
}

Color Material::apply(Color base) const {
  Color out = base;
  if (auto it = colors_.find("_FogColor"); it != colors_.end()) {
    const Color& f = it->second;
    float a = std::clamp(f.a, 0.0f, 1.0f);
    // With a base of 0.2, fog of 0.8 and alpha 0.5 this gives 0.5; alpha 0 keeps the base and 1
    // replaces it.
    out.r += (f.r - out.r) * a;
    out.g += (f.g - out.g) * a;
    out.b += (f.b - out.b) * a;
  }
  // Added after the fog, so the blend does not dilute it; sums above 1 are cut by the clamps
  // below.
  if (auto it = colors_.find("_AlphaAdditColor"); it != colors_.end()) {
    const Color& add = it->second;
    out.r += add.r * add.a;
    out.g += add.g * add.a;
    out.b += add.b * add.a;
  }
  out.r = std::clamp(out.r, 0.0f, 1.0f);
  out.g = std::clamp(out.g, 0.0f, 1.0f);
  out.b = std::clamp(out.b, 0.0f, 1.0f);
  return out;
}

}  // namespace eng
