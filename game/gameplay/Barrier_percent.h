#pragma once
// Obstacle weights of a region. The track generator names these types
// Random_location_generator::Barrier_percent and Random_location_generator::BarrierType.
#include <cstdint>

#include "engine/core/saved_text.h"

namespace rh {

// Only UpHill, DownHill, Bridge and Flat place anything on the track.
enum class BarrierType : int32_t {
  none = -1,
  UpHill = 0,
  DownHill = 1,
  Bridge = 2,
  Flat = 3,
  Stantion = 4,
  Region = 5
};

struct Barrier_percent {
  BarrierType type = BarrierType::none;
  float percent = 0;  // weight of this kind in the random pick

  RH_SAVED_FIELDS(type, percent)
  bool operator==(const Barrier_percent&) const = default;
};

}  // namespace rh
