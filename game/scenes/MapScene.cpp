// "Map": the region map. Until the map exists: the scene's name, buttons to the other scenes and
// one button per fixture route of data/scenes/flow.json ("map_fixtures": button name → station
// ids), which writes the route the way the map's hand-off does and opens the run (the plain
// "Go_Gameplay" keeps the route as it is, so without one the loading scene comes back here).
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/saved_text.h"
#include "game/Data_manager/Data_manager.h"
#include "game/gameplay/Generator_random_location/Route_fixture.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TransferData.h"
#include "game/scenes/Scene_ui.h"
#include "game/scenes/Scenes.h"

namespace rh::scenes {

namespace {

struct Fixture {
  std::string button;
  std::vector<std::string> stations;
};

std::vector<Fixture> load_fixtures() {
  std::vector<Fixture> out;
  auto file = eng::paths::content_dir() / "scenes" / "flow.json";
  std::ifstream in(file);
  eng::Json j = eng::Json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("map_fixtures") || !j["map_fixtures"].is_object()) return out;
  for (auto it = j["map_fixtures"].begin(); it != j["map_fixtures"].end(); ++it) {
    if (!it.key().empty() && it.key()[0] == '_') continue;
    Fixture f{it.key(), {}};
    if (!it.value().is_array()) {
      eng::log_warning("Map: {}: map_fixtures.{} должен быть списком станций", file.string(), it.key());
      continue;
    }
    for (const auto& s : it.value())
      if (s.is_string()) f.stations.push_back(s.get<std::string>());
    out.push_back(std::move(f));
  }
  return out;
}

void start_fixture_mission(const Fixture& f) {
  TransferData* td = TransferData::Instance;
  const Data_manager* data = Data_manager::Instance;
  if (!td || !data) {
    eng::log_error("Map: нет TransferData, миссия не начата");
    return;
  }
  std::vector<int> path;
  for (const std::string& id : f.stations)
    for (size_t i = 0; i < data->Stantions.size(); ++i)
      if (data->Stantions[i].id == id) path.push_back(int(i));
  Mission_data_sm mission;
  for (int i : path) mission.path.push_back(eng::AssetRef{"stations/" + data->Stantions[size_t(i)].id, 0});
  if (!path.empty()) {
    mission.start = path.front();
    mission.finish = path.back();
  }
  td->Mission_Data = mission;
  td->generator_settings = make_route_settings(data->Stantions, data->Regions, path, false);
  Scene_manager::load_scene(Scene_names::scene_gameplay);
}

}  // namespace

void build_Map(eng::Scene& scene) {
  eng::GameObject* column = build_placeholder(scene, "flow_caption_Map", "Region map", {0.25f, 0.4f, 0.55f, 1});
  float y = -180;
  for (const Fixture& f : load_fixtures()) {
    make_button(column, f.button, term("flow_start_mission", "Start a mission"), {0, y}, [f] { start_fixture_mission(f); },
                kButtonSize);
    y -= 126;
  }
}

}  // namespace rh::scenes
