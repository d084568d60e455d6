// "TrainRig" (developer build): the locomotive on its test track, driven from the keyboard.
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "game/gameplay/Train/Train_rig_driver.h"
#include "game/scenes/Scene_ui.h"
#include "game/scenes/Scenes.h"

namespace rh::scenes {

// The camera rig and the readout text are made first because the driver, made last, is handed
// pointers to both. `add_keeper` runs without `own_copies`, so a game state that already lives on
// is kept rather than doubled.
void build_TrainRig(eng::Scene& scene) {
  add_keeper(scene);
  eng::GameObject* cam = make_camera(scene, {0.62f, 0.78f, 0.9f, 1});
  auto* rig = cam->add_component<eng::FollowCamera>();
  rig->orthographic_size = 9;
  rig->offset = {6, 2};
  rig->damping = {0.2f, 0.4f};
  eng::GameObject* canvas = make_canvas(scene, "RigCanvas");
  auto* panel = make_panel(canvas, "RigReadoutPanel", {1840, 64}, {0, 480}, {0.1f, 0.11f, 0.13f, 0.75f});
  // Centred in the panel: 1800 by 56 inside 1840 by 64 leaves 20 units at each side and 4 above
  // and below.
  auto* text = make_text(&panel->game_object(), "RigReadout", "TrainRig", {1800, 56}, {0, 0}, 30, {1, 1, 1, 1});
  auto* driver = scene.create_object("TrainRig")->add_component<Train_rig_driver>();
  driver->camera = rig;
  driver->readout = text;
}

}  // namespace rh::scenes
