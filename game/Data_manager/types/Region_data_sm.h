#pragma once
// One region of the map: design data for the track and the player's progress (saved).
#include <string>
#include <vector>

#include "engine/core/saved_text.h"
#include "game/gameplay/Barrier_percent.h"
#include "game/map/Map_enums.h"
#include "game/map/WeatherSetting.h"

namespace rh {

struct Region_data_sm {
  std::string NameRegion;
  eng::AssetRef icon;
  int32_t id = 0;  // position in the list
  Region_type type = Region_type::Forest;
  float progress = 0;  // 0 .. maxRegionProgress
  bool isOpenNextRegion = false;
  bool isActive = true;
  float max_height = -1;
  std::vector<Barrier_percent> Barrier_percents = std::vector<Barrier_percent>(3);
  float temereature = 30;
  std::vector<WeatherSetting> WeatherSettings = std::vector<WeatherSetting>(1);

  RH_SAVED_FIELDS(NameRegion, icon, id, type, progress, isOpenNextRegion, isActive, max_height, Barrier_percents,
                  temereature, WeatherSettings)
  bool operator==(const Region_data_sm&) const = default;

  // "Regions_<id>_name", else NameRegion.
  std::string getName() const;
  // Load merge: progress and the two flags.
  void setParams(const Region_data_sm& saved);
  // progress + value, clamped to 0 .. maxRegionProgress; a non-finite value is refused.
  void addProgress(float value);
};

}  // namespace rh
