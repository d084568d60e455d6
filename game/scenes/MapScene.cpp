// "Map": the region map. Until the map exists: the scene's name, buttons to the other scenes
// and "Start_Mission", which sets a two-station route from the content and opens the run (the
// plain "Go_Gameplay" keeps the route as it is, so without one the loading scene comes back
// here).
#include "engine/core/log.h"
#include "game/Data_manager/Data_manager.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TransferData.h"
#include "game/scenes/Scene_ui.h"
#include "game/scenes/Scenes.h"

namespace rh::scenes {

namespace {

void start_placeholder_mission() {
  TransferData* td = TransferData::Instance;
  if (!td) {
    eng::log_error("Map: нет TransferData, миссия не начата");
    return;
  }
  // A route of the first two stations of the content (ids only: the run reads names from them).
  Mission_data_sm mission;
  const Data_manager* data = Data_manager::Instance;
  for (size_t i = 0; data && i < data->Stantions.size() && mission.path.size() < 2; ++i)
    mission.path.push_back(eng::AssetRef{"stations/" + data->Stantions[i].id, 0});
  while (mission.path.size() < 2) mission.path.push_back(eng::AssetRef{"stations/placeholder_" + std::to_string(mission.path.size()), 0});
  td->Mission_Data = mission;
  Scene_manager::load_scene(Scene_names::scene_gameplay);
}

}  // namespace

void build_Map(eng::Scene& scene) {
  eng::GameObject* column = build_placeholder(scene, "flow_caption_Map", "Region map", {0.25f, 0.4f, 0.55f, 1});
  make_button(column, "Start_Mission", term("flow_start_mission", "Start a mission"), {0, -180}, start_placeholder_mission, kButtonSize);
}

}  // namespace rh::scenes
