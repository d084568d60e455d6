/*
 * Changes scenes either directly or through the loading scene, which takes its target from the
 * transfer record. That record is therefore written before the loading scene opens. A reload takes
 * the second way and does not save.
 */
#include "game/inter_scene/Scene_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/Data_manager/Data_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TransferData.h"

namespace rh {

void Scene_manager::load_scene(const std::string& name, bool noSave, bool noLoadingScene) {
  eng::World& world = eng::world();
  // The direct way leaves the transfer record, the player's stored scene and the save untouched.
  if (noLoadingScene) {
    if (world.has_scene(name)) {
      world.load_scene(name);
    } else {
      eng::log_warning("Scene_manager: сцены \"{}\" нет, открываю \"{}\"", name, Scene_names::Stantion_menu);
      world.load_scene(Scene_names::Stantion_menu);
    }
    return;
  }
  if (TransferData* td = TransferData::Instance) {
    td->scene = name;
    td->isDefault = false;
  } else {
    // The loading scene then falls back to the garage.
    eng::log_error("Scene_manager: нет TransferData, переход на \"{}\" без записи цели", name);
  }
  if (Data_manager* data = Data_manager::Instance) {
    // Set before saving, so the save names the new scene; with `noSave` it changes in memory only.
    data->Player.scene = name;
    if (!noSave) data->SaveJson(true);
  } else if (!noSave) {
    eng::log_warning("Scene_manager: нет Data_manager, игра не сохранена");
  }
  world.load_scene(Scene_names::scene_loading);
}

void Scene_manager::ReloadScene() {
  std::string name = getSceneName();
  // With a loading scene open, the scene to reload is the one it is loading.
  if (name == Scene_names::scene_loading || name == Scene_names::SplashLoader) {
    const TransferData* td = TransferData::Instance;
    // The garage stands in when there is no record or its target is empty.
    name = td && !td->scene.empty() ? td->scene : Scene_names::Stantion_menu;
  }
  load_scene(name, true, false);
}

std::string Scene_manager::getSceneName() { return eng::world().active_scene_name(); }

}  // namespace rh
