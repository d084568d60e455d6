/*
 * Burns fuel in proportion to throttle and time, and keeps the tank body's mass in step with the
 * fill. An empty tank forces the locomotive to neutral instead.
 */
#include "game/gameplay/Train/Details/Fuel.h"

#include "engine/core/log.h"
#include "game/Data_manager/Data_manager.h"
#include "game/gameplay/Train/Details/Tank_math.h"
#include "game/gameplay/Train/Train_controller.h"

namespace rh {

void Fuel::init(Train_controller* train) {
  Train = train;
  currentFuel = volume;
}

bool Fuel::getFuel(float pressure, float dt) {
  Train_controller* t = *Train;
  if (currentFuel <= 0) {
    currentFuel = 0;
    if (t) {
      t->setTargetSpeed(0);
      t->Neutral();
    }
    return false;
  }
  const Busters::Buster* b = t ? t->runningBuster() : nullptr;
  // The empty test comes before the burn, so the frame that drains the tank still returns true and
  // may leave a slightly negative amount, which the next call sets to 0.
  if (!(t && t->autoPilot) && !(b && b->infinityFuel)) currentFuel -= fuelPerSec * pressure * dt;
  tankMass = apply_tank_mass(*setTankMass, currentFuel, volume, massaPerUnit);
  return true;
}

void Fuel::repair() {
  currentFuel = refill_volume(*Train, volume, "Fuel", [](const Train_data_sm& t) { return t.GetFuel().volume; });
}

void Fuel::setParams(const Fuel& other, bool without_maxheals) {
  if (!without_maxheals) volume = other.volume;
  currentFuel = checked_amount(other.currentFuel, volume, "Fuel");
}

}  // namespace rh
