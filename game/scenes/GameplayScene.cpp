// "Gameplay": the run. The camera over the line (the test line for now), the cab with its controls, gauges, limiter
// and pause menu, and the desktop keys. "Finish_Mission" stands in for the mission result
// until the result screen exists (to the map, as a finished mission).
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "engine/ui/selectable.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/gameplay/Test_line.h"
#include "game/gameplay/Train/Train_manager.h"
#include "game/gameplay/UI/Cab_keys.h"
#include "game/gameplay/UI/UI_train_controller.h"
#include "game/gameplay/UI/gameplay_pause.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TransferData.h"
#include "game/scenes/Gameplay_cab.h"
#include "game/scenes/Scene_ui.h"
#include "game/scenes/Scenes.h"

namespace rh::scenes {

void build_Gameplay(eng::Scene& scene) {
  const Gameplay_settings& settings = Gameplay_settings::get();
  eng::GameObject* cam = make_camera(scene, {0.56f, 0.74f, 0.86f, 1});
  cam->set_position({0, 1.5f, -10});
  cam->get_component<eng::Camera>()->orthographic_size = 7;
  auto* follow = cam->add_component<eng::FollowCamera>();
  follow->orthographic_size = 7;
  follow->offset = {4, 1.5f};
  add_keeper(scene);
  // The track: the test line until the generator lays the route.
  scene.create_object("Test_line")->add_component<Test_line>()->build(settings.test_line);
  auto* manager = scene.create_object("Train_manager")->add_component<Train_manager>();
  manager->CineCam = follow;
  for (const auto& r : settings.FullCarsCargo)
    manager->FullCarsCargo.push_back({r.name, r.id_data_cargo, r.id_data_car, r.pieces});
  Cab cab = build_cab(scene, settings);
  auto* keys = scene.create_object("Cab_keys")->add_component<Cab_keys>();
  keys->ui = cab.ui;
  keys->pause = cab.pause;
  keys->leverDegreesPerSecond = settings.lever.KeyDegreesPerSecond;
  eng::Handle<Train_manager> m(manager);
  keys->leftCamera = [m] { if (m) m->LeftCamera(); };
  keys->rightCamera = [m] { if (m) m->RightCamera(); };
  manager->LeftCamBtn = cab.leftCam;
  manager->RightCamBtn = cab.rightCam;
  cab.leftCam->get_component<eng::Button>()->on_click.connect([m] { if (m) m->LeftCamera(); });
  cab.rightCam->get_component<eng::Button>()->on_click.connect([m] { if (m) m->RightCamera(); });
  make_button(cab.canvas, "Finish_Mission", term("flow_finish_mission", "Finish the mission"), {-660, 470}, [] {
    if (TransferData::Instance) TransferData::Instance->setMissionComplited(true);
    Scene_manager::load_scene(Scene_names::scene_map);
  }, {540, 80});
}

}  // namespace rh::scenes
