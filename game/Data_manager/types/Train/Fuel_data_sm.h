/*
 * Holds one level's fuel tuning, picked by Train_data_sm::GetFuel, and writes it over the live
 * part. Changing the volume here adjusts nothing else in that part.
 */
#pragma once
// Fuel tank tuning of one upgrade level.
#include "engine/core/saved_text.h"
#include "game/gameplay/Train/Details/Fuel.h"

namespace rh {

struct Fuel_data_sm {
  int32_t level = 0;
  float volume = 1000;
  float fuelPerSec = 1;
  float massaPerUnit = 0.002f;

  Fuel& SwitchData(Fuel& fuel) const {
    fuel.volume = volume;
    fuel.fuelPerSec = fuelPerSec;
    fuel.massaPerUnit = massaPerUnit;
    return fuel;
  }

  RH_SAVED_FIELDS(level, volume, fuelPerSec, massaPerUnit)
  bool operator==(const Fuel_data_sm&) const = default;
};

}  // namespace rh
