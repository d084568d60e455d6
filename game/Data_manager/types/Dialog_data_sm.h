#pragma once
// A dialogue of an employer (kept and saved; nothing reads it yet).
#include <string>
#include <vector>

#include "engine/core/saved_text.h"

namespace rh {

struct Dialog_data_sm {
  std::string name = "Диалог";
  int32_t employer = 0;
  std::vector<std::string> messages;

  RH_SAVED_FIELDS(name, employer, messages)
  bool operator==(const Dialog_data_sm&) const = default;
};

}  // namespace rh
