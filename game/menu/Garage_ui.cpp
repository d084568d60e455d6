/*
 * Turns the garage's numbers into display text: money is cut to whole units, percentages are
 * rounded half to even.
 */
#include "game/menu/Garage_ui.h"

#include <cfenv>
#include <cmath>

#include <fmt/format.h>

namespace rh::garage {

std::string whole(float v) {
  if (!std::isfinite(v)) return "0";
  return fmt::format("{}", static_cast<long long>(std::trunc(double(v))));
}

long long round_even(double v) {
  // The bound keeps the cast in range; larger finite values give 0 too.
  if (!std::isfinite(v) || std::fabs(v) > 9e15) return 0;
  return static_cast<long long>(std::nearbyint(v));  // the default rounding mode: half to even
}

// 69.94 becomes 699 tenths and prints "69.9%"; 70 gives 700 tenths, a whole number, and prints
// "70%".
std::string percent_one_decimal(float v) {
  double tenths = double(round_even(double(v) * 10.0));
  double r = tenths / 10.0;
  if (tenths == std::floor(r) * 10.0) return fmt::format("{}%", static_cast<long long>(r));
  return fmt::format("{:.1f}%", r);
}

}  // namespace rh::garage
