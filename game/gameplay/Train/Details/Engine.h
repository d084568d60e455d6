#pragma once
// The locomotive's engine: its live state during a run and its saved state in the player
// record and the hand-off record.
//
// Each frame the locomotive calls update (governor, overheat perk, heat damage, heat traction,
// explosion, water damage) and then, after the water, setSpeed (burns fuel and heats). The
// filter and the water cool it. Nothing of the engine model runs while the locomotive is on
// autopilot, except the heating of setSpeed (fuel is then not charged).
//
// Saved: the public fields listed in RH_SAVED_FIELDS. The members below them exist at run time
// only; a copy of the record carries no link to a locomotive or to the perk table.
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/saved_text.h"
#include "game/Data_manager/types/Crew/Crew_perks_data_sm.h"
#include "game/gameplay/Train/Details/Run_only.h"

namespace rh {

class Train_controller;
class Fuel;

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

  // --- run time only ---
  float bonusAccelerate = 0;  // extra torque of a hot engine or the Afterburner perk
  bool crash = false;         // exploded and not yet repaired
  float BonusHeat = 1;        // heating factor of the last frame
  float delta = 0;            // last governor difference, km/h
  float standartValue = 0;    // MaxSpeedKMH kept while a booster scales it
  float BonusSpeed = 0;       // perk bonus to the top speed, km/h
  bool OneTime = true;        // the anti-overheat perk may be tried
  Run_only<Train_controller*> Train;
  Run_only<Crew_perks_data_sm::PerkItem*> AntiOverHeat, Overspeed, Afterburner;

  // Stores the locomotive (when given), derives MaxSpeed from MaxSpeedKMH and the first wheel's
  // radius, and links the perks. A locomotive without wheels keeps MaxSpeed (logged).
  void init(Train_controller* train);
  void update(float dt);
  void setSpeed(Fuel& fuel, float dt);
  void pourWater(float litres) { currentWaterInEngine += litres; }
  // One step of the water-in-engine routine (every second of game time).
  void WaterTemperatureStep(float k);
  // The water-in-engine routine: WaterTemperatureStep every second, for the life of its owner.
  eng::Routine WaterTemperatureTimer(float k);
  float getAccelerateForce() const { return AccelerateForce + bonusAccelerate; }
  void repair() { heals = Maxheals; }
  void setParams(const Engine& other) { heals = other.heals; }
};

}  // namespace rh
