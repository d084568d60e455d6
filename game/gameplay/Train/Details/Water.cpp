/*
 * Runs the water tank: an open valve uses water by time and opening, which either cools the engine
 * directly or is only returned to the caller. A running booster changes fields for the length of
 * one getWater call, so both must be restored before it returns. When the tank runs dry the valve
 * closes itself once.
 */
#include "game/gameplay/Train/Details/Water.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Utils.h"
#include "game/gameplay/Train/Details/Tank_math.h"
#include "game/gameplay/Train/Train_controller.h"

namespace rh {

void Water::init(Train_controller* train) {
  Train = train;
  currentWater = volume;
}

float Water::getWater(float dt) {
  Train_controller* t = *Train;
  // A running booster may make the tank endless (it counts as 100 for this call) or scale the
  // cooling; both are put back at the end.
  const Busters::Buster* b = t ? t->runningBuster() : nullptr;
  const bool endless = b && b->infinityWater;
  const bool scaled = b && b->K_temperature_water != 1;
  if (endless) {
    standartValue = currentWater;
    currentWater = 100;
  }
  if (scaled) {
    standartValue2 = k_Temperature;
    k_Temperature *= b->K_temperature_water;
  }
  float used = 0;
  if (currentWater > 0) {
    soundShot = false;
    used = waterPerSec * pressure * dt;
    // Autopilot and an endless tank skip only the charge; the water still cools and is still
    // returned as used.
    if (!(t && t->autoPilot) && !endless) currentWater -= used;
    tankMass = apply_tank_mass(*setTankMass, currentWater, volume, massaPerUnit);
    if (!useWaterTankInEngel && t) {
      float& T = t->engine.CurrentTemperature;
      // The hotter the engine, the stronger the cooling: at 100 degrees the factor is 0.5, so 2
      // units with k_Temperature 1 take off 1 degree.
      T -= used * k_Temperature * Utils::remap(-200, 200, -1, 1, T);
    }
  } else {
    currentWater = 0;
    used = 0;
    // The flag is cleared whenever there is water, so each emptying gets one reaction, not one per
    // frame.
    if (!soundShot) {
      if (Data_manager::Instance) Data_manager::Instance->Perks.ActivePerk(Perk_Type::WaterSandFulling, false);
      // The valve closes here, with its event (the driving HUD's slider follows the event).
      setPressure(0, false);
      soundShot = true;
    }
  }
  if (endless) currentWater = standartValue;
  if (scaled) k_Temperature = standartValue2;
  return used;
}

void Water::setPressure(float p, bool nosound) {
  pressure = std::isfinite(p) ? std::clamp(p, 0.0f, 1.0f) : 0.0f;
  Train_controller* t = *Train;
  if (!nosound && t) t->WaterEvent.raise(p, true);
}

void Water::repair() {
  currentWater = refill_volume(*Train, volume, "Water", [](const Train_data_sm& t) { return t.GetWater().volume; });
}

void Water::setParams(const Water& other, bool without_maxheals) {
  if (!without_maxheals) volume = other.volume;
  currentWater = checked_amount(other.currentWater, volume, "Water");
}

}  // namespace rh
