/*
 * Carries one level's wheel tuning into a live Wheels part, which SwitchData changes in place and
 * returns; the record's level stays behind.
 */
#pragma once
// Wheel tuning of one upgrade level.
#include "engine/core/saved_text.h"
#include "game/gameplay/Train/Details/Wheels.h"

namespace rh {

struct Wheels_data_sm {
  int32_t level = 0;
  float FrictionBreak = 0.05f;
  float DemagePerSec = 1;

  Wheels& SwitchData(Wheels& wheels) const {
    wheels.FrictionBreak = FrictionBreak;
    wheels.DemagePerSec = DemagePerSec;
    return wheels;
  }

  RH_SAVED_FIELDS(level, FrictionBreak, DemagePerSec)
  bool operator==(const Wheels_data_sm&) const = default;
};

}  // namespace rh
