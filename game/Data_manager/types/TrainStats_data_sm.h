#pragma once
// Stats of a train or a part as shown in texts (kept and saved; nothing reads them yet).
#include <string>

#include "engine/core/saved_text.h"

namespace rh {

struct TrainStats_data_sm {
  std::string name = "НАЗВАНИЕ";
  std::string description = "ОПИСАНИЕ";
  float speed = 0;
  float acceleration = 0;
  float break_acceleration = 0;
  float mass = 0;
  float heat = 0;
  float fuel = 0;
  float crew = 0;

  RH_SAVED_FIELDS(name, description, speed, acceleration, break_acceleration, mass, heat, fuel, crew)
  bool operator==(const TrainStats_data_sm&) const = default;
};

}  // namespace rh
