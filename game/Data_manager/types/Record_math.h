#pragma once
// Number helpers of the save-model records: rounding as the game pays and shows money, and
// the guards that keep designer and saved numbers from reading out of range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace rh {

// Nearest whole number, a fraction of exactly one half going to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Non-finite values come back unchanged.
inline double round_half_even(double v) {
  if (!std::isfinite(v)) return v;
  double r = std::round(v);  // halves away from zero
  if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
  return r;
}

// A finite value clamped into the 32-bit range and truncated; NaN gives `nan_value`. Never
// converts a value the integer cannot hold (that is undefined behaviour).
inline int32_t to_int_clamped(double v, int32_t nan_value = 0) {
  if (std::isnan(v)) return nan_value;
  if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return int32_t(v);
}

// ceil of a price, clamped into the integer range; NaN gives 0.
inline int32_t ceil_to_int(double v) { return std::isnan(v) ? 0 : to_int_clamped(std::ceil(v)); }

// An index into a table of `count` entries, clamped to 0 .. count - 1 (0 for an empty table;
// callers test for emptiness first).
inline size_t clamp_index(int64_t i, size_t count) {
  if (count == 0 || i <= 0) return 0;
  if (uint64_t(i) >= count) return count - 1;
  return size_t(i);
}

inline bool in_range(int64_t i, size_t count) { return i >= 0 && uint64_t(i) < count; }

}  // namespace rh
