#pragma once
// An event at a station (kept and saved; nothing reads it yet).
#include <string>

#include "engine/core/saved_text.h"

namespace rh {

struct Event_stantion_data_sm {
  std::string name = "ИМЯ";
  std::string description = "ОПИСАНИЕ";
  int32_t type = 0;

  RH_SAVED_FIELDS(name, description, type)
  bool operator==(const Event_stantion_data_sm&) const = default;
};

}  // namespace rh
