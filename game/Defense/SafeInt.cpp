/*
 * Draws the mask salts and prints masked floats.
 */
#include "game/Defense/SafeInt.h"

#include <charconv>
#include <random>

#include "game/Defense/SafeFloat.h"

namespace rh {

int32_t draw_mask_salt() {
  // Uniform in [-2^29, 2^29 - 1): the largest salt is 2^29 - 2.
  static std::mt19937 engine{std::random_device{}()};
  constexpr int64_t lo = -(int64_t(1) << 29);
  constexpr int64_t hi = (int64_t(1) << 29) - 1;
  constexpr uint64_t span = uint64_t(hi - lo);
  // 2^32 % span is 4, so the four highest draws are rejected; otherwise the four lowest salts
  // would come up slightly more often.
  constexpr uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
  uint64_t x;
  do {
    x = engine();
  } while (x >= limit);
  return int32_t(lo + int64_t(x % span));
}

std::string SafeFloat::ToString() const {
  char buf[32];
  // to_chars writes no terminating zero, so res.ptr marks the end.
  auto res = std::to_chars(buf, buf + sizeof buf, float(*this));
  return std::string(buf, res.ptr);
}

}  // namespace rh
