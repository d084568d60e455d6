/*
 * Holds one level's filter tuning, picked by Train_data_sm::GetFilter, and writes it over the live
 * filter in place. The level number itself is not passed on.
 */
#pragma once
// Filter tuning of one upgrade level.
#include "engine/core/saved_text.h"
#include "game/gameplay/Train/Details/Filter.h"

namespace rh {

struct Filter_data_sm {
  int32_t level = 0;
  float temperaturePerSec = 0.5f;
  float damagePerSec = 1;

  Filter& SwitchData(Filter& filter) const {
    filter.temperaturePerSec = temperaturePerSec;
    filter.damagePerSec = damagePerSec;
    return filter;
  }

  RH_SAVED_FIELDS(level, temperaturePerSec, damagePerSec)
  bool operator==(const Filter_data_sm&) const = default;
};

}  // namespace rh
