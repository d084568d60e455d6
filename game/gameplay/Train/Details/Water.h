#pragma once
// The water tank and its valve: live and saved state. Running water cools the engine (or, on a
// water-in-engine locomotive, is poured into it); the tank body's mass follows the fill.
#include <functional>

#include "engine/core/saved_text.h"
#include "game/gameplay/Train/Details/Run_only.h"

namespace rh {

class Train_controller;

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

  // --- run time only ---
  bool soundShot = false;  // the empty-tank reaction has happened
  float standartValue = 0, standartValue2 = 0;
  float tankMass = 0;
  Run_only<Train_controller*> Train;
  Run_only<std::function<void(float)>> setTankMass;

  void init(Train_controller* train);
  // Runs the frame's water; returns the units used.
  float getWater(float dt);
  // Sets the valve; unless `nosound` raises the locomotive's WaterEvent.
  void setPressure(float p, bool nosound);
  void repair();
  void setParams(const Water& other, bool without_maxheals);
};

}  // namespace rh
