#include "game/gameplay/Stantion/Stations_settings.h"

#include <cmath>
#include <string>

namespace rh {

std::vector<std::string> stations_settings_problems(const Stations_settings& s) {
  std::vector<std::string> out = status_table_problems(s.statuses, "statuses");
  if (!std::isfinite(s.countUpdate) || s.countUpdate > 120)
    out.push_back("countUpdate: passes per second up to 120 (0 or less: every frame)");
  return out;
}

}  // namespace rh
