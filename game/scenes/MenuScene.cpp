// "Menu": the garage. Until the garage exists: the scene's name, buttons to the other scenes,
// a reload of the open scene, and the reminder notifications.
#include "game/inter_scene/Scene_manager.h"
#include "game/menu/PushNotification.h"
#include "game/scenes/Scene_ui.h"
#include "game/scenes/Scenes.h"

namespace rh::scenes {

void build_Menu(eng::Scene& scene) {
  eng::GameObject* column = build_placeholder(scene, "flow_caption_Menu", "Garage", {0.24f, 0.36f, 0.3f, 1});
  make_button(column, "Reload_Scene", term("flow_reload", "Reload"), {0, -180}, [] { Scene_manager::ReloadScene(); }, kButtonSize);
  auto* push = scene.create_object("PushNotification")->add_component<PushNotification>();
  push->LoadSettings();
}

}  // namespace rh::scenes
