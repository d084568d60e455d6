#pragma once
// The fog of the run: one material shared by the fogged sprites of the track and its scenery,
// whose colours follow the active region's scenery. ToggleFog swaps it for a plain material on
// the scene's sprites and back (no control calls it).
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace rh {

class Fog_stantion : public eng::Component {
 public:
  std::shared_ptr<eng::Material> fog = std::make_shared<eng::Material>("Fog");

  Fog_stantion() {
    fog->set_color("_FogColor", {0.8f, 0.85f, 0.9f, 0.25f});
    fog->set_color("_AlphaAdditColor", {0, 0, 0, 0.1f});
  }
  // The fog takes mat's "_FogColor" and "_AlphaAdditColor", keeping its own alphas.
  void setFog(const eng::Material* mat);
};

class ToggleFog : public eng::Component {
 public:
  std::vector<eng::Handle<eng::Renderable>> sprites;
  std::shared_ptr<eng::Material> Fog;
  std::shared_ptr<eng::Material> Default = std::make_shared<eng::Material>("Default");

  // First call: every renderer in the scene drawing with Fog gets Default (and is remembered);
  // later calls toggle the remembered ones between the two.
  void Switch();
};

}  // namespace rh
