/*
 * Looks up a region's display name, takes the player's part of a saved region into the design
 * record, and moves progress within the cap of the table in force.
 */
#include "game/Data_manager/types/Region_data_sm.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/localization/localization.h"
#include "game/Data_manager/types/TableVar_data_sm.h"

namespace rh {

std::string Region_data_sm::getName() const {
  return eng::localization().text_or(fmt::format("Regions_{}_name", id), NameRegion);
}

void Region_data_sm::setParams(const Region_data_sm& saved) {
  progress = saved.progress;
  isOpenNextRegion = saved.isOpenNextRegion;
  isActive = saved.isActive;
}

void Region_data_sm::addProgress(float value) {
  if (!std::isfinite(value)) {
    eng::log_error("Добавление не корректного прогресса для региона: {}", value);
    return;
  }
  // With a cap of 100, 95 + 10 stops at 100. With no Data_manager instance the default table's cap
  // is 0.
  float cap = current_table().maxRegionProgress;
  float next = progress + value;
  if (next > cap) next = cap;
  if (next < 0) next = 0;
  if (std::isfinite(next)) progress = next;
}

}  // namespace rh
