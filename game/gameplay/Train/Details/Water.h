#pragma once
// The water tank: live and saved state. Plain data for now; the simulation grows it.
#include "engine/core/saved_text.h"

namespace rh {

class Water {
 public:
  float volume = 0;  // tank size (tuning)
  float currentWater = 0;
  float waterPerSec = 1;    // at a fully open valve (tuning)
  float k_Temperature = 1;  // cooling per unit of water (tuning)
  eng::AssetRef tank_rb;
  float massaPerUnit = 0.002f;       // (tuning)
  float pressure = 0;                // valve opening 0..1
  bool useWaterTankInEngel = false;  // the water goes into the engine instead of cooling it
  float tempDamagWater = 25;         // below this engine temperature running water does damage (tuning)
  float damagePerSec = 1;            // engine health per second at a fully open valve below it (tuning)

  RH_SAVED_FIELDS(volume, currentWater, waterPerSec, k_Temperature, tank_rb, massaPerUnit, pressure,
                  useWaterTankInEngel, tempDamagWater, damagePerSec)
  bool operator==(const Water&) const = default;
};

}  // namespace rh
