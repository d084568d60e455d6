#include "game/gameplay/Train/Details/Filter.h"

#include "game/Data_manager/Data_manager.h"
#include "game/Utils.h"
#include "game/gameplay/Train/Details/Engine.h"
#include "game/gameplay/Train/Train_controller.h"

namespace rh {

void Filter::Init(Train_controller* train) {
  Train = train;
  Heals = maxHeals;
}

void Filter::cooling(Engine& engine, float dt) {
  const Train_controller* t = *Train;
  if (Heals > 0) {
    // Cooling is proportional to the difference from the ambient temperature (within +-200);
    // out of forward drive the engine is not pushing and the airflow cools 3.5 times as fast.
    const float f = (!t || t->State == Train_controller::state_type::Drive) ? 1.0f : 3.5f;
    engine.CurrentTemperature -=
        temperaturePerSec * Utils::remap(-200, 200, -1, 1, engine.CurrentTemperature - TempWather) * dt * f;
    if (engine.CurrentSpeed > 1 && !(t && t->autoPilot)) Heals -= damagePerSec * dt;
    return;
  }
  if (ChanseRepairAvaible) {
    ChanseRepairAvaible = false;
    if (Data_manager::Instance && Data_manager::Instance->Perks.ActivePerk(Perk_Type::ReplaceFilter, true)) {
      Heals = maxHeals * 1.03f;
      ChanseRepairAvaible = true;
    }
  }
}

void Filter::repair() {
  ChanseRepairAvaible = true;
  Heals = maxHeals * 1.03f;
}

void Filter::setParams(const Filter& other, bool without_maxheals) {
  Heals = other.Heals;
  if (!without_maxheals) maxHeals = other.maxHeals;
}

}  // namespace rh
