// "Gameplay": the run. The track generator builds the line from the hand-off record's route;
// until the train assembly exists, a stand-in starts it and a camera target rides the road
// (Up or W to go forward, Down or S back), so the line can be seen and driven through.
// Buttons to the other scenes and the two ends of a mission stay in the corner.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "engine/render/sprite.h"
#include "game/gameplay/Fog_stantion.h"
#include "game/gameplay/Generator_random_location/Chunk_view.h"
#include "game/gameplay/Generator_random_location/OcclusionCulling.h"
#include "game/gameplay/Generator_random_location/Random_location_generator.h"
#include "game/gameplay/Map_track_slider.h"
#include "game/gameplay/Parallax_chanks_trees/Parallax_trigger_switcher.h"
#include "game/gameplay/UI/SpeedLimiter.h"
#include "game/gameplay/UI/Stantion_ui.h"
#include "game/gameplay/Wather/Wather_controller.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TransferData.h"
#include "game/scenes/Scene_ui.h"
#include "game/scenes/Scenes.h"

namespace rh::scenes {

namespace {

// Stands in for the train assembly: calls Init once the scene is up, leaves for the map when it
// fails, and rides the camera target along the built road.
class Run_stand_in : public eng::Component {
 public:
  eng::GameObject* target = nullptr;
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
    Generator_result r = gen->Init(*td);
    if (!r.ok()) {
      Scene_manager::load_scene(Scene_names::scene_map);
      return;
    }
    eng::log_info("Gameplay: трасса построена, {} блоков", gen->LastsChunks().size());
    place(0);
    if (eng::Camera* cam = eng::Camera::main())
      if (auto* rig = cam->game_object().get_component<eng::FollowCamera>()) rig->snap_to_target();
  }

  void update() override {
    auto* gen = Random_location_generator::Instance;
    if (!gen || !gen->built() || !target) return;
    const eng::Input& in = eng::input();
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

void build_Gameplay(eng::Scene& scene) {
  add_keeper(scene);
  eng::GameObject* cam = make_camera(scene, {0.62f, 0.78f, 0.92f, 1});
  auto* rig = cam->add_component<eng::FollowCamera>();
  rig->orthographic_size = 9;
  rig->offset = {7, 3};
  rig->damping = {0.25f, 0.5f};
  rig->update_on_request = true;  // the active scenery asks after moving its layers
  cam->add_component<OcclusionCulling>();

  eng::GameObject* target = scene.create_object("TargetCam");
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

}  // namespace rh::scenes
