#pragma once
// A material shared by many renderers: named colour parameters that the drawing mixes into each
// renderer's colour. The fog of the track uses two of them:
//   "_FogColor"        its rgb is blended in by its alpha
//   "_AlphaAdditColor" its rgb times its alpha is added on top
// A renderer with no material, or a material with neither colour, draws its colour unchanged.
// Float parameters: "_Fullnes" (0..1) draws only that share of a sprite, from its bottom edge
// up (a car's loaded picture filling as cargo comes in); without it the whole sprite shows.
//
//   auto fog = std::make_shared<eng::Material>("Fog");
//   renderer->shared_material = fog;            // every fogged sprite holds the same one
//   fog->set_color("_FogColor", {0.8f, 0.85f, 0.9f, 0.3f});
#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace eng {

class Material {
 public:
  explicit Material(std::string name = "") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  bool has_color(const std::string& key) const { return colors_.count(key) != 0; }
  // The parameter, or transparent black when the material has none of that name.
  Color get_color(const std::string& key) const;
  void set_color(const std::string& key, Color c) { colors_[key] = c; }

  bool has_float(const std::string& key) const { return floats_.count(key) != 0; }
  // The parameter, or `fallback` when the material has none of that name.
  float get_float(const std::string& key, float fallback = 0.0f) const;
  void set_float(const std::string& key, float v) { floats_[key] = v; }
  // The share of a sprite drawn: "_Fullnes" clamped to 0..1 (not a number: 0), else 1.
  float fill_share() const;

  // `base` with the fog parameters mixed in (each channel clamped to 0..1; alpha kept).
  Color apply(Color base) const;

 private:
  std::string name_;
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
};

}  // namespace eng
