#pragma once
// The run's station part: the station menu (its open button, the panel with the station, the
// money and the six repair rows, the add-on offer), the load alert and the route bar, on the
// cab's canvas, with the designer values of data/scenes/gameplay.json's "stations" section.
// The objects carry fixed names for scripts (docs/controls.md). The station zones themselves
// are made by the track generator on its station pieces.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace eng {
class Localization;
}

namespace rh {
struct ContentProblem;
struct Gameplay_settings;
class Stantion_ui;
class Map_track_slider;
}  // namespace rh

namespace rh::scenes {

struct Stations_ui {
  Stantion_ui* menu = nullptr;
  Map_track_slider* bar = nullptr;
};

// Builds the menu, offer, alert (all hidden) and the bar under `canvas`.
Stations_ui build_stations(eng::Scene& scene, eng::GameObject* canvas, const Gameplay_settings& settings);

// The pictures the station part uses (below data/), for the content checker.
const std::vector<std::string>& station_sprites();

// The station part's content rules: the "stations" section within its ranges (the condition
// table in descending MinPercent), its pictures present, every "Station_" term in every language.
void check_stations_content(const eng::Localization& texts, const std::filesystem::path& root,
                            std::vector<ContentProblem>& out);

}  // namespace rh::scenes
