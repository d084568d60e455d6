#pragma once
// Ticks whenever a game object changes its parent, so a reader that orders objects by their
// depth in the hierarchy (the physics writing parents before children) knows to look again.
#include <cstdint>

namespace eng::detail {

inline uint64_t g_hierarchy_clock = 0;

}  // namespace eng::detail
