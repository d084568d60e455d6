/*
 * Recolours the fog material from another one and switches the scene's renderers between fog and a
 * plain material.
 */
#include "game/gameplay/Fog_stantion.h"

#include "engine/core/world.h"

namespace rh {

void Fog_stantion::setFog(const eng::Material* mat) {
  if (!mat || !fog) return;
  for (const char* key : {"_FogColor", "_AlphaAdditColor"}) {
    eng::Color c = mat->get_color(key);
    // The fog's own alpha is read before set_color overwrites the colour.
    c.a = fog->get_color(key).a;
    fog->set_color(key, c);
  }
}

void ToggleFog::Switch() {
  if (sprites.empty()) {
    if (!Fog) return;
    for (eng::Renderable* r : world().find_objects_of_type<eng::Renderable>(true)) {
      if (r->shared_material != Fog) continue;
      sprites.emplace_back(r);
      r->shared_material = Default;
    }
    return;
  }
  // Renderers destroyed since the first call resolve to null and are skipped.
  for (auto& h : sprites)
    if (eng::Renderable* r = h.get()) r->shared_material = r->shared_material == Fog ? Default : Fog;
}

}  // namespace rh
