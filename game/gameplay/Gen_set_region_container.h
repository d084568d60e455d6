#pragma once
// One region section of a route: where it begins and what the track looks like there.
#include <string>
#include <vector>

#include "engine/core/saved_text.h"
#include "game/gameplay/Barrier_percent.h"
#include "game/map/Map_enums.h"
#include "game/map/WeatherSetting.h"

namespace rh {

struct Gen_set_region_container {
  int32_t id_stantion_switch_region = 0;   // route index (num) of the station after which it begins
  std::string name_region;                 // logged only
  float Tempereture = 0;                   // given to the filter as the weather temperature
  Region_type type = Region_type::Forest;  // chunk set, scenery set, swamp water
  float max_height = -1;                   // upper bound of the hills drawn here
  bool Active = true;                      // cleared once the region has been entered
  std::vector<WeatherSetting> WeatherSettings = std::vector<WeatherSetting>(1);
  std::vector<Barrier_percent> Barrier_percents = std::vector<Barrier_percent>(3);

  RH_SAVED_FIELDS(id_stantion_switch_region, name_region, Tempereture, type, max_height, Active, WeatherSettings,
                  Barrier_percents)
  bool operator==(const Gen_set_region_container&) const = default;
};

}  // namespace rh
