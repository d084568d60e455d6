#pragma once
// Weight limits of a locomotive (read through Train_data_sm::GetWeight).
#include "engine/core/saved_text.h"

namespace rh {

struct Weight_data_sm {
  int32_t level = 0;
  float normal_weight = 10;
  float max_weight = 20;
  float min_k_all_friction = 0.001f;

  RH_SAVED_FIELDS(level, normal_weight, max_weight, min_k_all_friction)
  bool operator==(const Weight_data_sm&) const = default;
};

}  // namespace rh
