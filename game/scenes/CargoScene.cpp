// "Cargo_manipulator": the loading yard. The world: the backdrop, the ground and the rail the
// cars roll on, the car track's places, the gripper yard's dock, the ground area that clears
// dropped pieces and the loader on its gantry. The UI: the car and train gauges, the loading
// clock with its zones' rewards, the cargo and weight texts, the balance, the joystick, the
// loader's toggle, "load at once" and the flying reward texts. Keys: arrows / WASD steer the
// loader (±1 per axis), Space flips the toggle.
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/Cargo_loading/Cargo_yard_settings.h"
#include "game/Cargo_loading/Loader/JStick_controller.h"
#include "game/Cargo_loading/Loader/Loader_content.h"
#include "game/Cargo_loading/Loader/Manipulator.h"
#include "game/Cargo_loading/Timer/CargoLoadTimer.h"
#include "game/Cargo_loading/Train_car_manager.h"
#include "game/Cargo_loading/Yard/CargoReturner.h"
#include "game/Cargo_loading/Yard/LiquidCargo.h"
#include "game/Cargo_loading/Yard/Spawn_place.h"
#include "game/Data_manager/Data_manager.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/Tutorial/Tutorial_builder.h"
#include "game/inter_scene/TD_cheker.h"
#include "game/gameplay/Physics_layers.h"
#include "game/gameplay/UI/Arrow_indicator.h"
#include "game/map/UI/DrawBank.h"
#include "game/scenes/Gameplay_cab.h"
#include "game/scenes/Scene_ui.h"
#include "game/scenes/Scenes.h"

namespace rh::scenes {

namespace {

const eng::Color kInk{0.137f, 0.149f, 0.169f, 1};
const eng::Color kPaper{0.96f, 0.94f, 0.89f, 1};
const eng::Color kSilver{0.75f, 0.78f, 0.8f, 1};
const eng::Color kGold{0.95f, 0.76f, 0.19f, 1};
const std::string kArt = "sprites/yard/";

// The yard's keys: arrows / WASD move the joystick's knob (±1 per axis) while held, Space flips
// the loader's toggle.
class Yard_keys : public eng::Component {
 public:
  // Handles are resolved on each use, and a null result is skipped.
  eng::Handle<JStick_controller> stick;
  eng::Handle<eng::Toggle> toggle;

  void update() override {
    const eng::Input& in = eng::input();
    auto held = [&](SDL_Scancode a, SDL_Scancode b) { return in.key(a) || in.key(b); };
    // Two keys for the same direction count once, and opposite directions cancel out: Right with D
    // gives x = 1, Right with A gives 1 - 1 = 0.
    eng::Vec2 axes{float(held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D)) - float(held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A)),
                   float(held(SDL_SCANCODE_UP, SDL_SCANCODE_W)) - float(held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S))};
    // The stick hears only about changes. Sending the axes every frame would keep forcing it to
    // zero while no key is held and fight a drag by pointer. Releasing the last key still sends
    // one {0, 0}, which stops the keyed movement.
    if (axes.x != last_.x || axes.y != last_.y) {
      if (JStick_controller* s = stick.get()) s->keyInput(axes);
      last_ = axes;
    }
    // The key goes through the toggle instead of calling the loader, so the picture and the loader
    // stay in step, and a toggle that is not interactable ignores the key as well.
    if (in.key_down(SDL_SCANCODE_SPACE))
      if (eng::Toggle* t = toggle.get(); t && t->interactable()) t->set_is_on(!t->is_on());
  }

 private:
  // Starts at zero, so nothing is sent until a key is first held.
  eng::Vec2 last_{0, 0};
};

eng::Image* picture(eng::GameObject* parent, const std::string& name, const std::string& path, eng::Vec2 size,
                    eng::Vec2 pos, bool raycast = false) {
  auto* i = make_element(parent, name, size, pos)->add_component<eng::Image>();
  i->sprite = path;
  // Off unless asked for, so that a decorative picture does not take pointer input from the
  // control it lies on.
  i->raycast_target = raycast;
  i->preserve_aspect = true;
  return i;
}

eng::Text* label(eng::GameObject* parent, const std::string& name, const std::string& s, eng::Vec2 size, eng::Vec2 pos,
                 int font, eng::Color color, eng::TextAnchor align = eng::TextAnchor::middle_center) {
  eng::Text* t = make_text(parent, name, s, size, pos, font, color, eng::FontStyle::bold);
  t->alignment = align;
  // Captions lie over plates and controls and must let the pointer through.
  t->raycast_target = false;
  t->wrap = false;
  return t;
}

// Holds the parts of the world that are wired up later: the destroyer needs the loader, which is
// built afterwards, and the track's children become the driver's places.
struct Yard_world {
  CargoDestroyer* destroyer = nullptr;
  eng::GameObject* track = nullptr;  // the car track's places as children
};

// The world: backdrop, ground, rail, car track, dock, ground area.
Yard_world build_yard_world(eng::Scene& scene, const Cargo_yard_settings& ys) {
  const auto& pts = ys.points;
  eng::GameObject* bg = scene.create_object("Backdrop");
  // The backdrop's horizon (79 % down the picture) at the rail.
  bg->set_position({8, pts.rail_height + 7.8f, 5});
  // The picture is 27 tall and centred 7.8 above the rail, so it reaches 13.5 + 7.8 = 21.3 above
  // it, and 21.3 / 27 is the 79 % of the horizon. A change of height needs a new offset.
  make_sprite(bg, ys.sprites.background.path, {48, 27}, -20);
  // The ground: a static line at the rail's top, pictures in 12-unit strips.
  eng::GameObject* ground = scene.create_object("Ground");
  ground->set_layer(kLayerGround);
  eng::EdgeColliderDef2D edge;
  // One long edge carries the whole yard, so there are no joints between strips for a body to
  // catch on. The strips and rail pieces below are pictures without colliders.
  edge.points = {{-80, pts.rail_height}, {120, pts.rail_height}};
  ground->add_component<eng::EdgeCollider2D>(edge);
  // Centres run from -72 to 120, which makes 17 strips. Each is 0.05 wider than the step, so
  // neighbours overlap and no gap shows between them.
  for (float x = -72; x <= 120; x += 12) {
    eng::GameObject* strip = scene.create_object("Ground_strip", ground);
    strip->set_position({x, pts.rail_height - 2.9f, 0});
    make_sprite(strip, ys.sprites.ground.path, {12.05f, 6}, -5);
  }
  eng::GameObject* rail = scene.create_object("Rail");
  // The same overlap at a 16-unit step, with 13 pieces. A piece is 1.5 tall and centred 0.72 below
  // the rail height, so its top lies 0.03 above the collider line. Sorting order -4 draws it over
  // the ground at -5.
  for (float x = -72; x <= 120; x += 16) {
    eng::GameObject* r = scene.create_object("Rail_piece", rail);
    r->set_position({x, pts.rail_height - 0.72f, 0});
    make_sprite(r, ys.sprites.rail.path, {16.02f, 1.5f}, -4);
  }
  // The car track.
  eng::GameObject* track = scene.create_object("TrainCar_placement");
  // The places are created in the order of the settings, and the driver's list is later filled by
  // walking these children, so the list depends on what is parented here. Other objects under the
  // track would be taken for places.
  for (size_t i = 0; i < pts.TrainCar_placement.size(); ++i) {
    eng::GameObject* p = scene.create_object("Place_" + std::to_string(i), track);
    p->set_position(pts.TrainCar_placement[i]);
  }
  // The gripper yard's dock.
  eng::GameObject* dock = scene.create_object("Dock");
  // The dock shares the ground's layer and has a solid collider, so pieces can rest on it.
  // Collider and picture take the same size from the settings and stay aligned when it changes.
  dock->set_layer(kLayerGround);
  dock->set_position({pts.dock.center.x, pts.dock.center.y, 0});
  eng::BoxColliderDef2D db;
  db.size = pts.dock.size;
  dock->add_component<eng::BoxCollider2D>(db);
  make_sprite(dock, ys.sprites.dock.path, pts.dock.size, -3);
  // The ground area: pieces dropped beside the car are cleared (bulk) or sent home (gripper).
  eng::GameObject* area = scene.create_object("Ground_area");  // default layer: it meets the pieces
  area->set_position({pts.ground_area.center.x, pts.ground_area.center.y, 0});
  eng::BoxColliderDef2D ab;
  ab.size = pts.ground_area.size;
  // A trigger reports the pieces without holding them up, so the area can overlap the ground.
  ab.is_trigger = true;
  area->add_component<eng::BoxCollider2D>(ab);
  auto* destroyer = area->add_component<CargoDestroyer>();
  destroyer->Bulk = true;
  destroyer->Mapinulator = true;
  return {destroyer, track};
}

// A flying "+n" reward text of `color` under `parent`.
eng::GameObject* reward_text(eng::GameObject* parent, const char* icon, eng::Color color) {
  // Each call builds a new element with its own icon and text, so several rewards can be in flight
  // at once.
  eng::GameObject* o = make_element(parent, "RewardText", {220, 80}, {0, 0});
  picture(o, "Icon", std::string("sprites/icons/") + icon, {56, 56}, {-70, 0});
  label(o, "Text", "+0", {140, 70}, {30, 0}, 44, color, eng::TextAnchor::middle_left);
  return o;
}

}  // namespace

// Builds the world first, then the driver, the spawn place and the loader, and the UI last,
// because the later parts take pointers to the earlier ones. Links that run both ways are closed
// as soon as the second object exists.
void build_Cargo_manipulator(eng::Scene& scene) {
  const Cargo_yard_settings& ys = Cargo_yard_settings::get();
  const Loader_content& lc = Loader_content::get();
  const Gameplay_settings& gs = Gameplay_settings::get();
  TD_cheker* keeper = add_keeper(scene);

  eng::GameObject* cam = make_camera(scene, {0.56f, 0.72f, 0.85f, 1});
  cam->set_position({8, 6.5f, -10});
  cam->get_component<eng::Camera>()->orthographic_size = 11;
  const Yard_world w = build_yard_world(scene, ys);
  CargoDestroyer* destroyer = w.destroyer;

  // --- the scene's components ---
  eng::GameObject* logic = scene.create_object("Cargo_yard");
  auto* driver = logic->add_component<Train_car_manager>();
  driver->transferData_cheker = keeper;
  // The places exist already, since the world was built above.
  for (eng::GameObject* p : w.track->children()) driver->TrainCar_placement.emplace_back(p);
  auto* yard = scene.create_object("Spawn_place")->add_component<Spawn_place>();
  yard->transferData_cheker = keeper;
  yard->Train_Car_Manager = driver;
  yard->rows = ys.rows;
  // With a parent the position is local to it, without one it is a world position. Only bulk_spawn
  // uses the parent form.
  auto point = [&](const char* name, eng::Vec3 at, eng::GameObject* parent = nullptr) {
    eng::GameObject* o = scene.create_object(name, parent);
    if (parent) o->set_local_position(at);
    else o->set_position(at);
    return o;
  };
  yard->spawnPlace_start = point("spawnPlace_start", ys.points.spawnPlace_start);
  yard->spawnPlace_finish = point("spawnPlace_finish", ys.points.spawnPlace_finish);
  // The id is an index into Cargos: with 8 cargos 0 to 7 are valid, and anything else gives null,
  // as does a missing Data_manager. The manager is looked up at each call, while the loader
  // content is captured by reference and must outlive the spawn place.
  yard->makePiece = [&lc](int32_t id, eng::Vec3 pos, float rot, eng::GameObject* parent) -> eng::GameObject* {
    const Data_manager* dm = Data_manager::Instance;
    if (!dm || id < 0 || size_t(id) >= dm->Cargos.size()) return nullptr;
    return make_yard_piece(dm->world(), lc, dm->Cargos[size_t(id)], id, pos, rot, parent);
  };
  driver->spawner_place = yard;
  // The loader is given the driver at construction, so it cannot be built earlier. The spawn
  // place, the driver and the ground area then each receive the finished loader.
  Manipulator* loader = build_loader(logic->world(), lc.loaders, ys.points.loader_start, driver);
  yard->manipulator = loader;
  driver->manipulator = loader;
  destroyer->manipulator = loader;
  // As a child of the loader this point travels with it, so its setting is an offset from the
  // loader and not a place in the yard.
  yard->bulk_spawn = point("bulk_spawn", ys.points.bulk_spawn, &loader->game_object());
  // The field holds a single emitter: if the loader has several, the last one found is kept, and
  // if it has none the field stays as it was.
  for (ParticleCargoBulk* p : loader->game_object().get_components_in_children<ParticleCargoBulk>(true)) yard->smallBulkParticle = p;

  // --- the UI ---
  eng::GameObject* canvas = make_canvas(scene);
  // Top left: the cargo and its weights, the two gauges.
  eng::GameObject* info = make_element(canvas, "Cargo_info", {560, 250}, {-660, 400});
  // The plate is only a background and lets the pointer through, as do the other plates of this
  // screen.
  make_panel(info, "Plate", {560, 250}, {0, 0}, {kPaper.r, kPaper.g, kPaper.b, 0.9f})->raycast_target = false;
  // The spawn place owns the name and the requested weight, while the driver owns the loaded
  // weight and both gauges; the texts given here are just starting values.
  yard->CargoName_t = label(info, "CargoName", "", {520, 56}, {0, 82}, 40, kInk);
  label(info, "Requested_caption", term("Yard_requested", "To load"), {250, 44}, {-130, 20}, 28, kInk, eng::TextAnchor::middle_left);
  yard->RequestCargo_t = label(info, "RequestCargo", "0.0т", {200, 44}, {150, 20}, 32, kInk, eng::TextAnchor::middle_right);
  label(info, "Loaded_caption", term("Yard_loaded", "Loaded"), {250, 44}, {-130, -36}, 28, kInk, eng::TextAnchor::middle_left);
  driver->CargoLoad_t = label(info, "CargoLoad", "0.0т", {200, 44}, {150, -36}, 32, kInk, eng::TextAnchor::middle_right);
  eng::GameObject* gauges = make_element(canvas, "Gauges", {420, 250}, {-720, 120});
  make_panel(gauges, "Plate", {420, 250}, {0, 0}, {kInk.r, kInk.g, kInk.b, 0.55f})->raycast_target = false;
  driver->vagonWeight = make_gauge(gauges, "vagonWeight", kArt + "gauge_face_car.svg", 190, {-100, 10}, gs, false);
  driver->TrainWeight = make_gauge(gauges, "TrainWeight", kArt + "gauge_face_train.svg", 190, {100, 10}, gs, false);
  label(gauges, "Car_caption", term("Yard_car_gauge", "Car"), {190, 36}, {-100, -105}, 26, kPaper);
  label(gauges, "Train_caption", term("Yard_train_gauge", "Train"), {190, 36}, {100, -105}, 26, kPaper);

  // Top centre: the loading clock.
  eng::GameObject* clock = make_element(canvas, "Cargo_timer", {520, 260}, {0, 390});
  make_panel(clock, "Plate", {520, 260}, {0, 0}, {kInk.r, kInk.g, kInk.b, 0.55f})->raycast_target = false;
  auto* timer = clock->add_component<CargoLoadTimer>();
  timer->ArrowTimer = make_gauge(clock, "ArrowTimer", kArt + "gauge_face_timer.svg", 220, {-130, 0}, gs, true);
  timer->TimerText = label(clock, "TimerText", "00:00", {220, 70}, {130, 70}, 56, kPaper);
  picture(clock, "Gold_icon", "sprites/icons/gold.svg", {48, 48}, {60, -10});
  timer->GoldText = label(clock, "GoldText", "+0", {120, 50}, {140, -10}, 36, kGold, eng::TextAnchor::middle_left);
  picture(clock, "Silver_icon", "sprites/icons/silver.svg", {48, 48}, {60, -75});
  timer->SilverText = label(clock, "SilverText", "+0", {120, 50}, {140, -75}, 36, kSilver, eng::TextAnchor::middle_left);
  // Stops at the shorter of the two lists. With four zones in the settings and room for three in
  // the timer, the fourth is ignored; with fewer in the settings, the timer's remaining zones keep
  // their defaults.
  for (size_t i = 0; i < ys.timer.zones.size() && i < timer->zones.size(); ++i) {
    timer->zones[i].zone = ys.timer.zones[i].zone;
    timer->zones[i].silverRewardPercent = ys.timer.zones[i].silverRewardPercent;
    timer->zones[i].GoldRewardPercent = ys.timer.zones[i].GoldRewardPercent;
  }
  timer->minSilver = ys.timer.minSilver;
  timer->maxSilver = ys.timer.maxSilver;
  timer->minGold = ys.timer.minGold;
  timer->maxGold = ys.timer.maxGold;
  // The timer receives factories instead of finished texts, so it decides when a reward text
  // appears and under which parent.
  timer->silverRewardText = [](eng::GameObject* parent) { return reward_text(parent, "silver.svg", kSilver); };
  timer->goldRewardText = [](eng::GameObject* parent) { return reward_text(parent, "gold.svg", kGold); };
  driver->TimerLoad = timer;

  // Top right: the balance.
  eng::GameObject* bank = make_element(canvas, "Bank", {560, 80}, {650, 480});
  make_panel(bank, "Plate", {560, 80}, {0, 0}, {1, 1, 1, 0.92f})->raycast_target = false;
  picture(bank, "Silver_Icon", "sprites/icons/silver.svg", {52, 52}, {-240, 0});
  picture(bank, "Gold_Icon", "sprites/icons/gold.svg", {52, 52}, {-50, 0});
  picture(bank, "Blueprint_Icon", "sprites/icons/blueprint.svg", {52, 52}, {130, 0});
  auto* db = bank->add_component<DrawBank>();
  db->TD_Cheker = keeper;
  db->silver = label(bank, "Silver", "0", {130, 60}, {-140, 0}, 32, kInk, eng::TextAnchor::middle_left);
  db->gold = label(bank, "Gold", "0", {110, 60}, {40, 0}, 32, kInk, eng::TextAnchor::middle_left);
  db->blueprint = label(bank, "Blueprint", "0", {100, 60}, {215, 0}, 32, kInk, eng::TextAnchor::middle_left);
  // The clock is built before the bank, so this link has to wait until here.
  timer->bank = db;

  // Bottom left: the joystick.
  eng::GameObject* stickObj = make_element(canvas, "JStick", {300, 300}, {-700, -330});
  auto* stickImg = stickObj->add_component<eng::Image>();
  stickImg->sprite = kArt + "joystick_base.svg";
  // The knob does not catch the pointer, so a press on it falls through to the base, whose object
  // carries the controller.
  eng::Image* knob = picture(stickObj, "Knob", kArt + "joystick_knob.svg", {130, 130}, {0, 0});
  auto* stick = stickObj->add_component<JStick_controller>();
  stick->canvas = canvas->get_component<eng::Canvas>();
  stick->button = knob->game_object().get_component<eng::RectTransform>();
  stick->maxRadius = 110;
  // Both UI callbacks hold this handle by value instead of the raw pointer. If the loader is gone
  // when a signal arrives, get() gives null and the input is dropped.
  eng::Handle<Manipulator> hl(loader);
  stick->OnMoveVector2.connect([hl](eng::Vec2 v) {
    if (Manipulator* m = hl.get()) m->move(v.x, v.y);
  });
  label(canvas, "JStick_caption", term("Yard_joystick", "Move the loader"), {300, 36}, {-700, -500}, 24, kPaper);

  // Bottom right: the loader's toggle and "load at once".
  eng::GameObject* tg = make_element(canvas, "LoaderToggle", {200, 220}, {770, -300});
  auto* off = tg->add_component<eng::Image>();
  off->sprite = kArt + "toggle_off.svg";
  // The picture for the on state is a child of the same size and position as the off picture, so
  // the two line up when the toggle changes.
  eng::Image* on = picture(tg, "On", kArt + "toggle_on.svg", {200, 220}, {0, 0});
  auto* toggle = tg->add_component<eng::Toggle>();
  toggle->graphic = on;
  // The starting state is set silently and before the callback is connected, so building the scene
  // does not make the loader act.
  toggle->set_is_on_without_notify(false);
  // The link runs both ways: the loader can reach its toggle, and the toggle drives the loader
  // through the callback below.
  loader->toggle = toggle;
  toggle->on_value_changed.connect([hl](bool v) {
    if (Manipulator* m = hl.get()) m->PickUpDown(v);
  });
  const char* hint = "Yard_toggle_grab";
  label(canvas, "LoaderToggle_caption", term(hint, "Grab / release"), {300, 36}, {770, -430}, 24, kPaper);
  // The button keeps a plain pointer to the driver, so the driver must live as long as the button;
  // both are created in this scene.
  make_button(canvas, "AdsAutoLoad", term("Yard_load_at_once", "Load at once"), {420, -470}, [driver] { driver->AdsAutoLoad(); },
              {380, 90});

  // Added once the stick and the toggle exist, so keys and pointer work the same two controls.
  auto* keys = logic->add_component<Yard_keys>();
  keys->stick = stick;
  keys->toggle = toggle;
  // Comes last, when the objects of the yard and its UI are in place.
  build_tutorial(scene, "Cargo_manipulator");
}

}  // namespace rh::scenes
