#pragma once
// The fuel tank: live and saved state. The engine's setSpeed burns it each frame in proportion
// to the throttle; the tank body's mass follows the fill.
#include <functional>

#include "engine/core/saved_text.h"
#include "game/gameplay/Train/Details/Run_only.h"

namespace rh {

class Train_controller;

class Fuel {
 public:
  float volume = 1000;  // tank size (tuning)
  float currentFuel = 0;
  float fuelPerSec = 1;         // at full throttle (tuning)
  eng::AssetRef tank_rb;        // the tank's body; its mass follows the fill
  float massaPerUnit = 0.002f;  // (tuning)

  RH_SAVED_FIELDS(volume, currentFuel, fuelPerSec, tank_rb, massaPerUnit)
  bool operator==(const Fuel&) const = default;

  // --- run time only ---
  float tankMass = 0;                              // the mass last given to the tank body
  Run_only<Train_controller*> Train;
  Run_only<std::function<void(float)>> setTankMass;  // writes the tank body's mass (none: no body)

  void init(Train_controller* train);
  // Burns the frame's fuel at throttle `pressure`; false (and the throttle forced to 0) when the
  // tank was already empty.
  bool getFuel(float pressure, float dt);
  // Refills to the volume of the locomotive's current fuel level.
  void repair();
  void setParams(const Fuel& other, bool without_maxheals);
};

}  // namespace rh
