// "Gameplay": the run. The train is built from the hand-off record and driven from the cab: the
// cab with its controls, gauges, limiter and pause menu, and the desktop keys. The track is the
// route's line, laid by the generator when the train's assembly asks for it (or the debug route
// when the record has none); a drive fixture (a skipped loading without a route, from the map's
// developer panel) runs on the test line instead, where the developer's "Finish_Mission" button
// opens the result (a route's finish station does that in the game).
#include "engine/core/developer.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "engine/ui/selectable.h"
#include "game/gameplay/Fog_stantion.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/gameplay/Generator_random_location/OcclusionCulling.h"
#include "game/gameplay/Generator_random_location/Random_location_generator.h"
#include "game/gameplay/Test_line.h"
#include "game/gameplay/Train/Train_manager.h"
#include "game/gameplay/UI/Cab_keys.h"
#include "game/gameplay/UI/Mission_Complited_UI.h"
#include "game/gameplay/UI/SpeedLimiter.h"
#include "game/gameplay/UI/UI_train_controller.h"
#include "game/gameplay/UI/gameplay_pause.h"
#include "game/gameplay/Wather/Wather_controller.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TransferData.h"
#include "game/Tutorial/Tutorial_builder.h"
#include "game/scenes/Developer_tools.h"
#include "game/scenes/Gameplay_cab.h"
#include "game/scenes/Gameplay_result.h"
#include "game/scenes/Gameplay_stations.h"
#include "game/scenes/Gameplay_sound.h"
#include "game/scenes/Gameplay_weather.h"
#include "game/scenes/Gameplay_extras.h"
#include "game/scenes/Scene_ui.h"
#include "game/scenes/Scenes.h"

namespace rh::scenes {

// The run: the track (the generated line, or the test line for a drive fixture), the train's
// assembly, the cab and its keys, the follow camera.
static void build_run(eng::Scene& scene, bool test_line) {
  const Gameplay_settings& settings = Gameplay_settings::get();
  add_keeper(scene);
  eng::GameObject* cam = make_camera(scene, test_line ? eng::Color{0.56f, 0.74f, 0.86f, 1} : eng::Color{0.62f, 0.78f, 0.92f, 1});
  auto* follow = cam->add_component<eng::FollowCamera>();
  if (test_line) {
    cam->set_position({0, 1.5f, -10});
    cam->get_component<eng::Camera>()->orthographic_size = 7;
    follow->orthographic_size = 7;
    follow->offset = {4, 1.5f};
    scene.create_object("Test_line")->add_component<Test_line>()->build(settings.test_line);
  } else {
    follow->orthographic_size = 9;
    follow->offset = {7, 3};
    follow->damping = {0.25f, 0.5f};
    follow->update_on_request = true;  // the active scenery asks after moving its layers
    cam->add_component<OcclusionCulling>();
    // The generator and what it fills; the train's assembly calls its Init.
    eng::GameObject* logic = scene.create_object("Random_location_generator");
    logic->add_component<Fog_stantion>();
    logic->add_component<Wather_controller>();
    logic->add_component<Random_location_generator>();
  }
  build_weather(scene, settings.weather);
  auto* manager = scene.create_object("Train_manager")->add_component<Train_manager>();
  manager->CineCam = follow;
  for (const auto& r : settings.FullCarsCargo)
    manager->FullCarsCargo.push_back({r.name, r.id_data_cargo, r.id_data_car, r.pieces});
  Cab cab = build_cab(scene, settings);
  if (!test_line) build_stations(scene, cab.canvas, settings);  // menu, offer, alert, route bar
  add_train_sound(scene);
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
  build_run_extras(scene, cab, *manager, *keys, settings);
  // On a route the finish station's zone shows the result; the developer's test line has this button.
  if (test_line && eng::developer_build()) make_button(cab.canvas, "Finish_Mission", term("flow_finish_mission", "Finish the mission"), {-660, 470}, [] {
    if (Mission_Complited_UI* r = Mission_Complited_UI::Instance) return r->ShowMenu();
    if (TransferData::Instance) TransferData::Instance->setMissionComplited(true);
    Scene_manager::load_scene(Scene_names::scene_map);
  }, {540, 80});
  build_result(scene, cab.canvas, settings);
}

void build_Gameplay(eng::Scene& scene) {
  // The developer's drive fixtures hand over a skipped loading without a generated route.
  const TransferData* td = TransferData::Instance;
  build_run(scene, td && td->isAutoLoad && td->generator_settings.Stantions.empty());
  for (eng::GameObject* root : scene.root_objects())
    if (root->name() == "Cab") add_developer_tools(scene, root, Developer_code::none);
  build_tutorial(scene, "Gameplay");
}

}  // namespace rh::scenes
