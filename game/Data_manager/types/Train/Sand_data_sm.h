/*
 * Holds one level's sand tuning, picked by Train_data_sm::GetSand, and writes it over the live
 * part. SwitchData returns the object it was given, not a copy, so calls can be chained.
 */
#pragma once
// Sand box tuning of one upgrade level.
#include "engine/core/saved_text.h"
#include "game/gameplay/Train/Details/Sand.h"

namespace rh {

struct Sand_data_sm {
  int32_t level = 0;
  float volume = 1000;
  float sandPerSec = 1;
  float k_Friction = 1;
  float massaPerUnit = 0.002f;

  Sand& SwitchData(Sand& sand) const {
    sand.volume = volume;
    sand.sandPerSec = sandPerSec;
    sand.k_Friction = k_Friction;
    sand.massaPerUnit = massaPerUnit;
    return sand;
  }

  RH_SAVED_FIELDS(level, volume, sandPerSec, k_Friction, massaPerUnit)
  bool operator==(const Sand_data_sm&) const = default;
};

}  // namespace rh
