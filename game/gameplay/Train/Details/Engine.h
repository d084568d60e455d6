#pragma once
// The locomotive's engine: its live state during a run and its saved state in the player
// record and the hand-off record. Plain data for now; the engine simulation adds its
// behaviour and its run-time-only members to this class.
#include "engine/core/math.h"
#include "engine/core/saved_text.h"

namespace rh {

class Engine {
 public:
  float heals = 100;  // health 0..Maxheals; 0 or less: exploded
  float Maxheals = 100;
  float AccelerateForce = 0;               // wheel motor torque when driving (tuning)
  float BreakForce = 0;                    // brake torque at full brake (tuning)
  float NeutralBreakForce = 1;             // holding torque in neutral (tuning)
  eng::Vec2 MinMaxFriction{0.0001f, 100};  // wheel friction at full (x) and zero (y) throttle (tuning)
  float MaxSpeed = 100;                    // motor speed in deg/s at full forward throttle
  float MaxSpeedKMH = 100;                 // top speed (tuning)
  float MaxSpeedReversPercent = 10;        // reverse speed in percent of MaxSpeed (tuning)
  float CurrentSpeed = 0;                  // units per second of the main body
  float CurrentSpeedKMH = 0;
  float TargetSpeed = 0;           // throttle 0..1
  float currentRPM = 0;            // mean wheel angular velocity
  float maxTemperature = 0;        // temperature limit (tuning)
  float CurrentTemperature = 40;   // degrees, 0..140
  float MinimalTemperature = 40;   // low end of the smoke-colour scale
  float TemperaturePerSec = 0;     // degrees per second at full throttle (tuning)
  float curentTempPerSec = 1;      // heating rate in force (slope zones set it)
  float currentWaterInEngine = 0;  // litres poured into the engine
  float DemagePer100L = 1;         // health per second while the water in the engine exceeds 15
  float damageMaxTempMinus20 = 1;  // health per second above maxTemperature - 20
  float damageMaxTempMinus10 = 3;  // health per second above maxTemperature - 10

  RH_SAVED_FIELDS(heals, Maxheals, AccelerateForce, BreakForce, NeutralBreakForce, MinMaxFriction, MaxSpeed,
                  MaxSpeedKMH, MaxSpeedReversPercent, CurrentSpeed, CurrentSpeedKMH, TargetSpeed, currentRPM,
                  maxTemperature, CurrentTemperature, MinimalTemperature, TemperaturePerSec, curentTempPerSec,
                  currentWaterInEngine, DemagePer100L, damageMaxTempMinus20, damageMaxTempMinus10)
  bool operator==(const Engine&) const = default;
};

}  // namespace rh
