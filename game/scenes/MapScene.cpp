// "Map": the region map. Until the map exists: the scene's name, buttons to the other scenes
// and one button per mission fixture of data/scenes/flow.json ("Start_Mission" by default),
// which sets a route of the content's first stations, the mission's cargo and, like a skipped
// loading, the restart point, and opens the run (the plain "Go_Gameplay" keeps the route as it
// is, so without one the loading scene comes back here).
#include "engine/core/log.h"
#include "game/Data_manager/Data_manager.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TransferData.h"
#include "game/scenes/Scene_ui.h"
#include "game/scenes/Scenes.h"

namespace rh::scenes {

namespace {

void start_placeholder_mission(const Map_fixture& fixture) {
  TransferData* td = TransferData::Instance;
  if (!td) {
    eng::log_error("Map: нет TransferData, миссия не начата");
    return;
  }
  // A route of the content's first stations (ids only: the run reads names from them).
  Mission_data_sm mission;
  const Data_manager* data = Data_manager::Instance;
  const size_t stations = static_cast<size_t>(std::max(2, fixture.stations));
  for (size_t i = 0; data && i < data->Stantions.size() && mission.path.size() < stations; ++i)
    mission.path.push_back(eng::AssetRef{"stations/" + data->Stantions[i].id, 0});
  while (mission.path.size() < stations)
    mission.path.push_back(eng::AssetRef{"stations/placeholder_" + std::to_string(mission.path.size()), 0});
  mission.active = true;
  mission.id_cargo = fixture.id_cargo;
  mission.percent_cargo = fixture.percent_cargo;
  mission.isLoaded = false;
  td->Mission_Data = mission;
  td->TrainCars.clear();
  td->isAutoLoad = fixture.isAutoLoad;
  if (fixture.isAutoLoad) {  // as the loading scene's advert skip leaves it
    td->scene = Scene_names::scene_gameplay;
    td->saveRestartData();
  }
  Scene_manager::load_scene(Scene_names::scene_gameplay);
}

}  // namespace

void build_Map(eng::Scene& scene) {
  eng::GameObject* column = build_placeholder(scene, "flow_caption_Map", "Region map", {0.25f, 0.4f, 0.55f, 1});
  float y = -180;
  for (const Map_fixture& f : Flow_settings::get().map_fixtures) {
    make_button(column, f.button, term("flow_start_mission", "Start a mission"), {0, y},
                [f] { start_placeholder_mission(f); }, kButtonSize);
    y -= 126;
  }
}

}  // namespace rh::scenes
