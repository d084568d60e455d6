#pragma once
// The engine's cooling filter: live and saved state. Plain data for now; the simulation grows it.
#include "engine/core/saved_text.h"

namespace rh {

class Filter {
 public:
  float maxHeals = 100;
  float Heals = 100;               // 0 or less: worn out, no longer cools
  float temperaturePerSec = 0.5f;  // cooling, degrees per second (tuning)
  float damagePerSec = 1;          // wear per second while moving (tuning)
  float TempWather = 0;            // ambient temperature of the region

  RH_SAVED_FIELDS(maxHeals, Heals, temperaturePerSec, damagePerSec, TempWather)
  bool operator==(const Filter&) const = default;
};

}  // namespace rh
