/*
 * Collects the status table's problems and adds one for a bad line width.
 */
#include "game/gameplay/UI/Result_settings.h"

#include <cmath>

namespace rh {

std::vector<std::string> result_settings_problems(const Result_settings& s) {
  std::vector<std::string> out = status_table_problems(s.statuses, "statuses");
  // Written as a negation so NaN fails too.
  if (!(s.lineWidth > 0 && s.lineWidth <= 20)) out.push_back("lineWidth: above 0, at most 20");
  return out;
}

}  // namespace rh
