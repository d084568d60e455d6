// "Gameplay": the run. Until the run exists: the scene's name, buttons to the other scenes, and
// the two ends of a mission that lead to full-screen adverts (finish to the map, restart).
#include "engine/core/log.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TransferData.h"
#include "game/scenes/Scene_ui.h"
#include "game/scenes/Scenes.h"

namespace rh::scenes {

void build_Gameplay(eng::Scene& scene) {
  eng::GameObject* column = build_placeholder(scene, "flow_caption_Gameplay", "On the line", {0.42f, 0.33f, 0.24f, 1});
  make_button(column, "Finish_Mission", term("flow_finish_mission", "Finish the mission"), {0, -180}, [] {
    if (TransferData::Instance) TransferData::Instance->setMissionComplited(true);
    Scene_manager::load_scene(Scene_names::scene_map);
  }, kButtonSize);
  make_button(column, "Restart_Mission", term("flow_restart_mission", "Restart"), {0, -306}, [] {
    if (TransferData::Instance) TransferData::Instance->setMissionRestart(true);
    Scene_manager::load_scene(Scene_names::scene_gameplay, true);
  }, kButtonSize);
}

}  // namespace rh::scenes
