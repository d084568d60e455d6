#pragma once
// One weather choice of a region: kept in the region records and copied into each region
// section of a route. The map's Region component names this type Region::WeatherSetting.
#include "engine/core/math.h"
#include "engine/core/saved_text.h"
#include "game/map/Map_enums.h"

namespace rh {

struct WeatherSetting {
  WeatherSwitcher type = WeatherSwitcher::Sunny;
  float percent = 100;                 // weight of this choice in the weighted pick
  eng::Vec2 MinMaxTimeActive{10, 60};  // seconds the choice stays once picked
  eng::Vec2 MinMaxPower{0, 1};         // strength range (carried, not applied)
  float Friction = 0;                  // added to the wheels' friction while it runs

  RH_SAVED_FIELDS(type, percent, MinMaxTimeActive, MinMaxPower, Friction)
  bool operator==(const WeatherSetting&) const = default;
};

}  // namespace rh
