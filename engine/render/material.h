#pragma once
// A material shared by many renderers: named colour parameters that the drawing mixes into each
// renderer's colour. The fog of the track uses two of them:
//   "_FogColor"        its rgb is blended in by its alpha
//   "_AlphaAdditColor" its rgb times its alpha is added on top
// A renderer with no material, or a material with neither colour, draws its colour unchanged.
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

  // `base` with the fog parameters mixed in (each channel clamped to 0..1; alpha kept).
  Color apply(Color base) const;

 private:
  std::string name_;
  std::map<std::string, Color> colors_;
};

}  // namespace eng
