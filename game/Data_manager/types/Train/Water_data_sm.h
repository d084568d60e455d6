/*
 * Carries one level's water tank tuning into a live Water part. SwitchData overwrites the part's
 * values in place and hands back the same part.
 */
#pragma once
// Water tank tuning of one upgrade level.
#include "engine/core/saved_text.h"
#include "game/gameplay/Train/Details/Water.h"

namespace rh {

struct Water_data_sm {
  int32_t level = 0;
  float volume = 0;
  float waterPerSec = 1;
  float k_Temperature = 1;
  float massaPerUnit = 0.002f;
  float tempDamagWater = 25;
  float damagePerSec = 1;

  // The record's level is not copied; a new tuning field reaches the part only if it is assigned
  // here too.
  Water& SwitchData(Water& water) const {
    water.volume = volume;
    water.waterPerSec = waterPerSec;
    water.k_Temperature = k_Temperature;
    water.massaPerUnit = massaPerUnit;
    water.tempDamagWater = tempDamagWater;
    water.damagePerSec = damagePerSec;
    return water;
  }

  RH_SAVED_FIELDS(level, volume, waterPerSec, k_Temperature, massaPerUnit, tempDamagWater, damagePerSec)
  bool operator==(const Water_data_sm&) const = default;
};

}  // namespace rh
