#pragma once
// Kinds shared by the map, the route records and the run: station equipment, region landscape
// and weather.
#include <cstdint>

namespace rh {

enum class Stantion_type : int32_t { crane = 0, manipulator = 1, liquid = 2, bulk = 3, non_craft = 4 };

enum class Region_type : int32_t {
  Forest = 0,
  Mine = 1,
  Steppe = 2,
  City = 3,
  Winter = 4,
  Swamp = 5,
  Mountain = 6,
  Desert = 7
};

// The weather kinds. The weather manager names this type WeatherManager::WeatherSwitcher.
enum class WeatherSwitcher : int32_t { Rain = 0, Snow = 1, DustStorm = 2, Sunny = 3 };

}  // namespace rh
