#pragma once
// How a cargo is loaded and carried (and which cars take it).
#include <cstdint>

namespace rh {

enum class cagro_type : int32_t { bulk = 0, manipulator = 1, manipulator_door = 2, liquid = 3, bulk_small = 4 };

}  // namespace rh
