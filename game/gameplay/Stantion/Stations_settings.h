#pragma once
// Designer values of the run's stations: the "stations" section of data/scenes/gameplay.json
// (read with the rest of the file, strictly): the station menu's condition table, the route
// bar's update rate and the menu's colours. docs/content.md explains them.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/saved_text.h"
#include "game/gameplay/UI/Status_text.h"

namespace rh {

struct Stations_settings {
  // The train's condition (the lowest of the six parts), descending: a row covers the values
  // from its MinPercent down to the next row's.
  std::vector<Stantion_ui_status_text> statuses{
      {100, "Station_status_perfect", {0.36f, 0.74f, 0.35f, 1}},
      {80, "Station_status_good", {0.62f, 0.78f, 0.30f, 1}},
      {50, "Station_status_worn", {0.95f, 0.70f, 0.22f, 1}},
      {25, "Station_status_bad", {0.86f, 0.27f, 0.22f, 1}}};
  float countUpdate = 1;  // route bar passes per second of game time; 0 or less: every frame
  eng::Color BrokenColor{0.86f, 0.27f, 0.22f, 1};  // a repair row's bar at 0 %
  eng::Color NormalColor{0.36f, 0.74f, 0.35f, 1};  // and at 100 %
  RH_SAVED_FIELDS(statuses, countUpdate, BrokenColor, NormalColor)
};

// The rules beyond kinds; each problem is "field: message".
std::vector<std::string> stations_settings_problems(const Stations_settings& s);

}  // namespace rh
