// "Gameplay": the run. The track generator builds the line of the hand-off record's route (or
// its debug route) and a stand-in rides the camera along it (Up or W forward, Down or S back)
// until the train drives the generated track; for a drive fixture (a skipped loading without a
// route, from the map's developer panel) the train is built from the hand-off record on the test
// line and driven from the cab: the cab with its controls, gauges, limiter and pause menu, and
// the desktop keys. "Finish_Mission" stands in for the mission result until the result screen
// exists.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/selectable.h"
#include "game/Data_manager/Data_manager.h"
#include "game/gameplay/Fog_stantion.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/gameplay/Generator_random_location/Chunk_view.h"
#include "game/gameplay/Generator_random_location/OcclusionCulling.h"
#include "game/gameplay/Generator_random_location/Random_location_generator.h"
#include "game/gameplay/Map_track_slider.h"
#include "game/gameplay/Parallax_chanks_trees/Parallax_trigger_switcher.h"
#include "game/gameplay/Test_line.h"
#include "game/gameplay/TargetCam.h"
#include "game/gameplay/Train/Train_builder.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/Train/Train_manager.h"
#include "game/gameplay/UI/Cab_keys.h"
#include "game/gameplay/UI/SpeedLimiter.h"
#include "game/gameplay/UI/Stantion_ui.h"
#include "game/gameplay/UI/UI_train_controller.h"
#include "game/gameplay/UI/gameplay_pause.h"
#include "game/gameplay/Weather/Wather_controller.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TransferData.h"
#include "game/scenes/Gameplay_cab.h"
#include "game/scenes/Scene_ui.h"
#include "game/scenes/Scenes.h"

namespace rh::scenes {

namespace {

// Stands in for the train assembly: calls Init once the scene is up, leaves for the map when it
// fails, and rides the camera target along the built road.
class Run_stand_in : public eng::Component {
 public:
  eng::GameObject* target = nullptr;
  Train_controller* loco = nullptr;
  float speed = 0;
  static constexpr float kTopSpeed = 16;   // units a second
  static constexpr float kAccel = 6;

  void start() override {
    auto* gen = Random_location_generator::Instance;
    TransferData* td = TransferData::Instance;
    if (!gen || !td) {
      eng::log_error("Gameplay: нет генератора или TransferData");
      return;
    }
    // The chosen locomotive at x 0 on the rail height of the line's start, when its template
    // can be built; otherwise the camera target rides the road alone.
    eng::FollowCamera* rig = eng::Camera::main() ? eng::Camera::main()->game_object().get_component<eng::FollowCamera>() : nullptr;
    Train_data_sm* rec = Data_manager::Instance ? Data_manager::Instance->GetTrain(td->id_train) : nullptr;
    if (rec) loco = build_locomotive(*rec, {-6, 0});
    if (loco) {
      loco->Init(rig, nullptr, rec->id_data);
      gen->Train = loco;
      target->set_active(false);
    }
    Generator_result r = gen->Init(*td);
    if (!r.ok()) {
      Scene_manager::load_scene(Scene_names::scene_map);
      return;
    }
    eng::log_info("Gameplay: трасса построена, {} блоков", gen->LastsChunks().size());
    if (loco) {
      if (auto* tc = loco->targetCam.get(); tc && rig) rig->target = &tc->game_object();
    } else {
      place(0);
    }
    if (rig) rig->snap_to_target();
  }

  void update() override {
    auto* gen = Random_location_generator::Instance;
    if (!gen || !gen->built() || !target) return;
    const eng::Input& in = eng::input();
    if (loco) {
      // Up: full throttle; Down: the brake; neither: coasting.
      bool up = in.key(SDL_SCANCODE_UP) || in.key(SDL_SCANCODE_W);
      bool down = in.key(SDL_SCANCODE_DOWN) || in.key(SDL_SCANCODE_S);
      if (up) {
        loco->setState(Train_controller::state_type::Drive);
        loco->setTargetSpeed(1);
        loco->Accelerate();
      } else if (down) {
        loco->setTargetSpeed(0);
        loco->setState(Train_controller::state_type::Break);
        loco->Break(1, true);
      } else {
        loco->setTargetSpeed(0);
        loco->setState(Train_controller::state_type::Neutral);
        loco->Neutral();
      }
      return;
    }
    float dt = world().time().delta_time;
    int dir = (in.key(SDL_SCANCODE_UP) || in.key(SDL_SCANCODE_W)) ? 1
              : (in.key(SDL_SCANCODE_DOWN) || in.key(SDL_SCANCODE_S)) ? -1
                                                                       : 0;
    if (dir != 0)
      speed = std::clamp(speed + dir * kAccel * dt, -kTopSpeed, kTopSpeed);
    else
      speed -= std::copysign(std::min(std::fabs(speed), kAccel * 2 * dt), speed);
    float before = target->position().x;
    place(before + speed * dt);
    float after = target->position().x;
    // Tunnel switchers passed.
    for (eng::GameObject* ch : gen->LastsChunks()) {
      auto* sw = ch->get_component_in_children<Parallax_trigger_switcher>();
      if (!sw) continue;
      float x = sw->game_object().position().x;
      if ((before < x) != (after < x)) sw->OnBodyPass(after - before, false);
    }
  }

 private:
  // Puts the target on the road at world x.
  void place(float x) {
    auto* gen = Random_location_generator::Instance;
    const auto& chunks = gen->LastsChunks();
    if (chunks.empty()) return;
    float lo = chunks.front()->position().x, hi = chunks.back()->position().x;
    x = std::clamp(x, lo, hi);
    auto it = std::upper_bound(chunks.begin(), chunks.end(), x,
                               [](float v, eng::GameObject* c) { return v < c->position().x; });
    eng::GameObject* ch = it == chunks.begin() ? *it : *(it - 1);
    const Chunk_view* v = ch->get_component<Chunk_view>();
    float y = ch->position().y + (v && v->data ? v->data->road_y(x - ch->position().x) : 0);
    target->set_position({x, y + 1.5f, 0});
  }
};

}  // namespace

// The generated route's run (the generator and its stand-in for the train).
static void build_generated_run(eng::Scene& scene) {
  add_keeper(scene);
  eng::GameObject* cam = make_camera(scene, {0.62f, 0.78f, 0.92f, 1});
  auto* rig = cam->add_component<eng::FollowCamera>();
  rig->orthographic_size = 9;
  rig->offset = {7, 3};
  rig->damping = {0.25f, 0.5f};
  rig->update_on_request = true;  // the active scenery asks after moving its layers
  cam->add_component<OcclusionCulling>();

  eng::GameObject* target = scene.create_object("Stand_in_target");
  rig->target = target;
  {
    // The stand-in's marker: a lamp-lit buffer of the locomotive-to-be.
    auto* r = target->add_component<eng::SpriteRenderer>();
    r->color = {0.72f, 0.26f, 0.18f, 1};
    r->size = {6, 2.4f};
    r->sorting_layer = 10;
  }
  eng::GameObject* logic = scene.create_object("Random_location_generator");
  logic->add_component<Fog_stantion>();
  logic->add_component<Wather_controller>();
  logic->add_component<SpeedLimiter>();
  logic->add_component<Map_track_slider>();
  logic->add_component<Stantion_ui>();
  logic->add_component<Random_location_generator>();
  logic->add_component<Run_stand_in>()->target = target;

  eng::GameObject* canvas = make_canvas(scene);
  eng::GameObject* column = make_element(canvas, "Buttons", {620, 420}, {630, 300});
  const eng::Vec2 size{600, 66};
  float y = 170;
  auto button = [&](const std::string& name, const std::string& label, std::function<void()> on_click) {
    make_button(column, name, label, {0, y}, std::move(on_click), size);
    y -= 78;
  };
  button("Go_Map", term("flow_go_Map", "Map"), [] { Scene_manager::load_scene(Scene_names::scene_map); });
  button("Go_Menu", term("flow_go_Menu", "Menu"), [] { Scene_manager::load_scene(Scene_names::Stantion_menu); });
  button("Finish_Mission", term("flow_finish_mission", "Finish the mission"), [] {
    if (TransferData::Instance) TransferData::Instance->setMissionComplited(true);
    Scene_manager::load_scene(Scene_names::scene_map);
  });
  button("Restart_Mission", term("flow_restart_mission", "Restart"), [] {
    if (TransferData::Instance) TransferData::Instance->setMissionRestart(true);
    Scene_manager::load_scene(Scene_names::scene_gameplay, true);
  });
}


// The test line's run: the train built from the hand-off record, driven from the cab.
static void build_test_line_run(eng::Scene& scene) {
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


void build_Gameplay(eng::Scene& scene) {
  // The developer's drive fixtures hand over a skipped loading without a generated route.
  const TransferData* td = TransferData::Instance;
  if (td && td->isAutoLoad && td->generator_settings.Stantions.empty()) build_test_line_run(scene);
  else build_generated_run(scene);
}

}  // namespace rh::scenes
