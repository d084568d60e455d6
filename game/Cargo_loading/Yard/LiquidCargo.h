#pragma once
// The visuals of liquid and small-bulk pouring: LiquidCargo switches the streams of one liquid
// cargo (by its id) on and off; ParticleCargoBulk is the small-bulk stream, whose particles
// take the cargo's picture.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace eng {
class ParticleSystem;
}

namespace rh {

class LiquidCargo : public eng::Component {
 public:
  int32_t id_cargo = -1;
  std::vector<eng::Handle<eng::ParticleSystem>> particleSystems;

  // Emission of every stream on or off (a stream switched on also plays).
  void setActive(bool active);
};

class ParticleCargoBulk : public eng::Component {
 public:
  eng::Handle<eng::ParticleSystem> particle;

  void awake() override;
  // The stream's particles show `sprite` (a file below the content folder).
  void setSprite(const std::string& sprite);
};

}  // namespace rh
