#pragma once
// The six parts of a locomotive, as the garage, the prices and the station menu name them.
#include <cstdint>

namespace rh {

enum class Detail_type : int32_t { engine = 0, wheels = 1, filter = 2, water = 3, sand = 4, fuel = 5 };

}  // namespace rh
