#pragma once
// One saved cargo piece of a car: its cargo record and its pose inside the car.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/saved_text.h"

namespace rh {

struct Cargo_type_saver {
  int32_t id_data = 0;  // index into Data_manager::Cargos
  eng::Vec3 position;   // local position in the car's cargo parent
  eng::Quat rotation;   // local rotation

  Cargo_type_saver() = default;
  // From a piece's cargo id and its local pose (the scene side passes the transform's values).
  Cargo_type_saver(int32_t id, eng::Vec3 local_position, eng::Quat local_rotation)
      : id_data(id), position(local_position), rotation(local_rotation) {}
  // From a piece's cargo id and its transform: its local position and local rotation.
  Cargo_type_saver(int32_t id, const eng::GameObject& tr)
      : Cargo_type_saver(id, tr.local_position(), eng::Quat::from_z_degrees(tr.local_rotation())) {}

  // Higher pieces first: -1 when this one is higher, 1 when lower, 0 when level.
  int CompareTo(const Cargo_type_saver& other) const {
    if (position.y > other.position.y) return -1;
    if (position.y < other.position.y) return 1;
    return 0;
  }

  RH_SAVED_FIELDS(id_data, position, rotation)
  bool operator==(const Cargo_type_saver&) const = default;
};

}  // namespace rh
