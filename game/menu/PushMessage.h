#pragma once
// One reminder notification as the designers set it.
#include <string>

#include "engine/core/saved_text.h"

namespace rh {

struct PushMessage {
  std::string Title;     // localisation term key of the title
  std::string Text;      // localisation term key of the body
  int DelayHours = 0;    // hours after today's midnight
  std::string IntentData;
  RH_SAVED_FIELDS(Title, Text, DelayHours, IntentData)
};

}  // namespace rh
