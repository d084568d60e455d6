/*
 * Finds a car's display name by its id, falling back to the record's own name.
 */
#include "game/Data_manager/types/Train/TrainCar_data_sm.h"

#include <fmt/format.h>

#include "engine/localization/localization.h"

namespace rh {

std::string TrainCar_data_sm::getName() const {
  return eng::localization().text_or(fmt::format("TrainCars_{}_name", id), name);
}

}  // namespace rh
