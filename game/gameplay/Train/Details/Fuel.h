#pragma once
// The fuel tank: live and saved state. Plain data for now; the simulation grows it.
#include "engine/core/saved_text.h"

namespace rh {

class Fuel {
 public:
  float volume = 1000;  // tank size (tuning)
  float currentFuel = 0;
  float fuelPerSec = 1;         // at full throttle (tuning)
  eng::AssetRef tank_rb;        // the tank's body; its mass follows the fill
  float massaPerUnit = 0.002f;  // (tuning)

  RH_SAVED_FIELDS(volume, currentFuel, fuelPerSec, tank_rb, massaPerUnit)
  bool operator==(const Fuel&) const = default;
};

}  // namespace rh
