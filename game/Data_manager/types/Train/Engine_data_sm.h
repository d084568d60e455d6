/*
 * Carries engine tuning from a saved level record into the running engine.
 * Train_data_sm::GetEngine picks the record by the engine's level, and SwitchData then overwrites
 * the tuning fields in place and writes nothing else.
 */
#pragma once
// Engine tuning of one upgrade level.
#include "engine/core/math.h"
#include "engine/core/saved_text.h"
#include "game/gameplay/Train/Details/Engine.h"

namespace rh {

struct Engine_data_sm {
  int32_t level = 0;  // informative only
  float AccelerateForce = 0;
  float BreakForce = 0;
  float NeutralBreakForce = 1;
  eng::Vec2 MinMaxFriction{0.0001f, 100};
  float MaxSpeedKMH = 100;
  float MaxSpeedReversPercent = 10;
  float maxTemperature = 0;
  float TemperaturePerSec = 0;

  // Copies the tuning into the live engine and returns it.
  Engine& SwitchData(Engine& engine) const {
    engine.AccelerateForce = AccelerateForce;
    engine.BreakForce = BreakForce;
    engine.NeutralBreakForce = NeutralBreakForce;
    engine.MinMaxFriction = MinMaxFriction;
    engine.MaxSpeedKMH = MaxSpeedKMH;
    engine.MaxSpeedReversPercent = MaxSpeedReversPercent;
    engine.maxTemperature = maxTemperature;
    engine.TemperaturePerSec = TemperaturePerSec;
    return engine;
  }

  // A new tuning field belongs both here and in SwitchData: missing here it is not saved, missing
  // there it does not reach the engine.
  RH_SAVED_FIELDS(level, AccelerateForce, BreakForce, NeutralBreakForce, MinMaxFriction, MaxSpeedKMH,
                  MaxSpeedReversPercent, maxTemperature, TemperaturePerSec)
  bool operator==(const Engine_data_sm&) const = default;
};

}  // namespace rh
