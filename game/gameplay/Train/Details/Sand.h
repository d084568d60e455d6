#pragma once
// The sand box: live and saved state. Plain data for now; the simulation grows it.
#include <vector>

#include "engine/core/saved_text.h"

namespace rh {

class Sand {
 public:
  // One sand jet with the emission rate it had when the box was set up (run time only).
  struct sand_fx {
    eng::AssetRef particles;
    float startEmission = 0;

    RH_SAVED_FIELDS(particles, startEmission)
    bool operator==(const sand_fx&) const = default;
  };

  float volume = 1000;  // box size (tuning)
  float currentSand = 0;
  float sandPerSec = 1;  // at a fully open valve (tuning)
  float k_Friction = 1;  // friction added per unit of valve opening (tuning)
  eng::AssetRef tank_rb;
  float massaPerUnit = 0.002f;           // (tuning)
  float pressure = 0;                    // valve opening 0..1
  std::vector<eng::AssetRef> particles;  // the sand jets

  RH_SAVED_FIELDS(volume, currentSand, sandPerSec, k_Friction, tank_rb, massaPerUnit, pressure, particles)
  bool operator==(const Sand&) const = default;

 private:
  std::vector<sand_fx> sand_Fxes;  // filled when the box is set up
};

}  // namespace rh
