/*
 * Checks the designer's station values and returns one message per broken rule, so all problems
 * show at once; an empty list means they passed.
 */
#include "game/gameplay/Stantion/Stations_settings.h"

#include <cmath>
#include <string>

namespace rh {

std::vector<std::string> stations_settings_problems(const Stations_settings& s) {
  std::vector<std::string> out;
  if (s.statuses.empty()) out.push_back("statuses: the condition table needs one row at least");
  for (size_t i = 0; i < s.statuses.size(); ++i) {
    const auto& r = s.statuses[i];
    const std::string f = "statuses[" + std::to_string(i) + "]";
    if (r.MinPercent < 0 || r.MinPercent > 100) out.push_back(f + ".MinPercent: a percent 0..100");
    // Equal values fail too, since a second row at 80 after 80 would cover no condition at all.
    if (i > 0 && !(r.MinPercent < s.statuses[i - 1].MinPercent))
      out.push_back(f + ".MinPercent: rows in descending MinPercent (below the row before)");
  }
  if (!std::isfinite(s.countUpdate) || s.countUpdate > 120)
    out.push_back("countUpdate: passes per second up to 120 (0 or less: every frame)");
  return out;
}

}  // namespace rh
