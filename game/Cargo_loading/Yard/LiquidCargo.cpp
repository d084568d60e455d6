/*
 * Drives pouring visuals through their particle systems, passing over handles that no longer
 * resolve.
 */
#include "game/Cargo_loading/Yard/LiquidCargo.h"

#include "engine/render/particle_system.h"

namespace rh {

void LiquidCargo::setActive(bool active) {
  for (auto& h : particleSystems) {
    eng::ParticleSystem* ps = h.get();
    if (!ps) continue;
    // Switching off clears this flag without stopping the system; play is called only on one not
    // playing.
    ps->emission_enabled = active;
    if (active && !ps->is_playing()) ps->play();
  }
}

void ParticleCargoBulk::awake() {
  if (!particle) particle = game_object().get_component<eng::ParticleSystem>();
}

void ParticleCargoBulk::setSprite(const std::string& sprite) {
  if (auto* ps = particle.get()) ps->sprite = sprite;
}

}  // namespace rh
