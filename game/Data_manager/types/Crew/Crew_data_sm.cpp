/*
 * Applies skin unlocks, mission progress and loaded saves to the driver and the mechanic together.
 * One skin id addresses both members' lists, so a single call changes both. Progress gains are
 * scaled by the current table and kept within 0..100, then each member's ProgressEvent reports the
 * thresholds reached before onProgresChange is raised.
 */
#include "game/Data_manager/types/Crew/Crew_data_sm.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/Data_manager/types/Record_math.h"
#include "game/Data_manager/types/TableVar_data_sm.h"

namespace rh {

Crew_person_data_sm* Crew_data_sm::getPersone(Crew_type type) {
  switch (type) {
    case Crew_type::Mechanic:
      return &Mechanic;
    case Crew_type::Driver:
      return &Driver;
  }
  eng::log_error("Член экипажа не найден");
  return nullptr;
}

const Crew_person_data_sm* Crew_data_sm::getPersone(Crew_type type) const {
  // The cast only reuses the lookup, which returns an address and changes nothing.
  return const_cast<Crew_data_sm*>(this)->getPersone(type);
}

void Crew_data_sm::Open(int32_t id) {
  if (in_range(id, Driver.Skins.size())) {
    Driver.Skins[size_t(id)].isOpen = true;
    Driver.setSelectSkin(id);
  } else {
    eng::log_error("Store: Скин машиниста отсутствует в данных {}", id);
  }
  if (in_range(id, Mechanic.Skins.size())) {
    Mechanic.Skins[size_t(id)].isOpen = true;
    Mechanic.setSelectSkin(id);
  } else {
    eng::log_error("Store: Скин механика отсутствует в данных {}", id);
  }
}

bool Crew_data_sm::isOpenSkin(int32_t id) const {
  // The driver's list answers first; the mechanic's is asked only for ids outside it. With 3
  // driver skins and 5 mechanic skins, id 4 is answered by the mechanic.
  if (in_range(id, Driver.Skins.size())) return Driver.Skins[size_t(id)].isOpen;
  if (in_range(id, Mechanic.Skins.size())) return Mechanic.Skins[size_t(id)].isOpen;
  return false;
}

void Crew_data_sm::addReputation(int32_t countStantion) {
  const TableVar_data_sm& table = current_table();
  float driver_gain = table.kProgressDriver * float(countStantion);
  float mechanic_gain = table.kProgressMechanic * float(countStantion);
  eng::log_info("crew: прогресс Машиниста {} + {}", countStantion, driver_gain);
  eng::log_info("crew: прогресс Механика {} + {}", countStantion, mechanic_gain);
  // A non-finite gain is skipped because clamp would let NaN through into Progress. With a factor
  // of 0.5 and 6 stations the gain is 3, so 98 becomes 100, not 101.
  if (std::isfinite(driver_gain)) Driver.Progress = std::clamp(Driver.Progress + driver_gain, 0.0f, 100.0f);
  if (std::isfinite(mechanic_gain)) Mechanic.Progress = std::clamp(Mechanic.Progress + mechanic_gain, 0.0f, 100.0f);
  Driver.ProgressEvent();
  Mechanic.ProgressEvent();
  onProgresChange.raise();
}

void Crew_data_sm::setParams(const Crew_data_sm* saved) {
  if (!saved) return;
  Driver.setParams(saved->Driver);
  Mechanic.setParams(saved->Mechanic);
}

}  // namespace rh
