#pragma once
// The status tables of the station menu (train condition) and the mission result (ride
// quality): rows in descending MinPercent; a value takes the last row whose MinPercent is at or
// above it. The station menu names the row type Stantion_ui::status_text.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/saved_text.h"

namespace rh {

struct Stantion_ui_status_text {
  int32_t MinPercent = 0;  // percent
  std::string Text;        // localisation term key (empty: no text)
  eng::Color Color;
  RH_SAVED_FIELDS(MinPercent, Text, Color)
};

struct Status_pick {
  std::string text;  // the row's term translated; empty when no row qualifies
  eng::Color color;  // the row's colour; row 0's when no row qualifies (white for no rows)
};

// The status of `value` (percent) in `rows`.
Status_pick status_pick(const std::vector<Stantion_ui_status_text>& rows, float value);

// The designer rules of a status table: at least one row, the first at 100, MinPercent in
// 0..100 and strictly descending; each problem is "field: message" (the field under `name`).
std::vector<std::string> status_table_problems(const std::vector<Stantion_ui_status_text>& rows,
                                               const std::string& name);

}  // namespace rh
