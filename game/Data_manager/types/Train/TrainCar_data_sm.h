#pragma once
// One kind of car.
#include <string>

#include "engine/core/saved_text.h"
#include "game/Cargo_loading/cagro_type.h"

namespace rh {

struct TrainCar_data_sm {
  std::string name = "ИМЯ";
  std::string description = "ОПИСАНИЕ";
  int32_t id = 0;  // position in the list
  eng::AssetRef carTemplate;
  cagro_type type = cagro_type::bulk;

  RH_SAVED_FIELDS(name, description, id, carTemplate, type)
  bool operator==(const TrainCar_data_sm&) const = default;

  // "TrainCars_<id>_name", else `name`.
  std::string getName() const;
};

}  // namespace rh
