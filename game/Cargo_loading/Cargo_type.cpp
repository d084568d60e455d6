/*
 * Compares cargo pieces by world height, so an ascending sort puts the highest first.
 */
#include "game/Cargo_loading/Cargo_type.h"

namespace rh {

int Cargo_type::CompareTo(const Cargo_type& other) const {
  const float a = game_object().position().y, b = other.game_object().position().y;
  if (a > b) return -1;
  if (a < b) return 1;
  return 0;
}

}  // namespace rh
