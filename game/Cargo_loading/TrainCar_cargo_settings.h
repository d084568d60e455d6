#pragma once
// The saved contents of one car: which car record it is, whether it carries the add-on
// mission's cargo, and every cargo piece in it.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/saved_text.h"
#include "game/Cargo_loading/Cargo_type_saver.h"

namespace rh {

struct TrainCar_cargo_settings {
  std::vector<Cargo_type_saver> cargo;  // in the order of the car's cargo list
  int32_t trainCar_id_data = 2;         // id of the car's TrainCar_data_sm record
  bool isAddmission = false;

  // Appends one saved piece per existing, shown object of `cargo_in` (its Cargo_type id and
  // local pose), in list order; with `gameplay` set it does nothing. (Defined with the car's
  // trigger, game/Cargo_loading/Cargo_save_trigger.cpp.)
  void SetCargo(const std::vector<eng::Handle<eng::GameObject>>& cargo_in, bool gameplay);

  RH_SAVED_FIELDS(cargo, trainCar_id_data, isAddmission)
  bool operator==(const TrainCar_cargo_settings&) const = default;
};

}  // namespace rh
