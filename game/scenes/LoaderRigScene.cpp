// "LoaderRig" (developer build only): each loader to play without the loading driver. The
// yard of the designer file with one open car standing at the loading place, a stand-in driver
// that waits for cargo for ever and counts what the car takes, the real yard (deliveries,
// gripper groups, ground area) and the loader built from the file, steered by the joystick or
// by the keys: arrows or WASD move, Space opens and closes, 1 crane, 2 bucket, 3 hose, 4 chute,
// 5 crane into a boxcar. Every placed piece makes an object "LoaderRig_Placed_<n>" (for scripts).
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/Cargo_loading/Cargo_loading_driver.h"
#include "game/Cargo_loading/Cargo_type.h"
#include "game/Cargo_loading/Cargo_yard_settings.h"
#include "game/Cargo_loading/Loader/JStick_controller.h"
#include "game/Cargo_loading/Loader/Loader_content.h"
#include "game/Cargo_loading/Loader/Manipulator.h"
#include "game/Cargo_loading/Yard/CargoReturner.h"
#include "game/Cargo_loading/Yard/LiquidCargo.h"
#include "game/Cargo_loading/Yard/Spawn_place.h"
#include "game/Data_manager/Data_manager.h"
#include "game/content/ContentPack.h"
#include "game/gameplay/Physics_layers.h"
#include "game/gameplay/Train/Train_layout.h"
#include "game/inter_scene/TransferData.h"
#include "game/scenes/Scene_ui.h"
#include "game/scenes/Scenes.h"

namespace rh::scenes {

namespace {

using namespace eng;

constexpr Color kSky{0.62f, 0.78f, 0.88f, 1};
constexpr Color kInk{0.137f, 0.149f, 0.169f, 1};

// The car at the loading place: a floor and two walls, a filling place on top, and the place
// pieces are measured against.
struct Rig_car {
  GameObject* root = nullptr;
  Vec2 place;
  std::vector<Handle<GameObject>> fluid_places;
};

// Waits for cargo for ever; every piece the car takes is counted and removed.
class Rig_driver : public Cargo_loading_driver {
 public:
  Vec2 place;
  int placed = 0;
  int finishedCarCount() const override { return 0; }
  float getMinPlaceDistance(Vec2 p) override { return (p - place).length(); }
  void cargoPlace(std::vector<Handle<Rigidbody2D>>* bodies, float mass) override {
    if (!bodies) {
      count(mass);
      return;
    }
    for (auto& h : *bodies)
      if (Rigidbody2D* rb = h.get()) {
        count(rb->mass());
        world().destroy(&rb->game_object());
      }
    bodies->clear();
  }

 private:
  void count(float mass) {
    ++placed;
    log_info("LoaderRig: placed {} ({:.2f})", placed, mass);
    world().create_object(fmt::format("LoaderRig_Placed_{}", placed));
  }
};

// The keys, the kind switch and the caption.
class Rig_keys : public Component {
 public:
  Handle<JStick_controller> stick;
  Handle<Manipulator> loader;
  Handle<Spawn_place> yard;
  Handle<TransferData> record;
  Handle<Text> caption;
  Handle<Rig_driver> driver;
  Handle<Data_manager> data;
  std::vector<Handle<GameObject>> fluid_places;
  Vec3 start_at;
  float speed = 3;
  Vec2 last_axes{0, 0};
  int kind = 1;

  void start() override { choose(1); }

  void update() override {
    Input& in = input();
    Vec2 axes{0, 0};
    if (in.key(SDL_SCANCODE_LEFT) || in.key(SDL_SCANCODE_A)) axes.x -= 1;
    if (in.key(SDL_SCANCODE_RIGHT) || in.key(SDL_SCANCODE_D)) axes.x += 1;
    if (in.key(SDL_SCANCODE_DOWN) || in.key(SDL_SCANCODE_S)) axes.y -= 1;
    if (in.key(SDL_SCANCODE_UP) || in.key(SDL_SCANCODE_W)) axes.y += 1;
    if (!(axes == last_axes) && stick) stick->keyInput(axes);
    last_axes = axes;
    if (in.key_down(SDL_SCANCODE_SPACE) && loader) loader->PickUpDown(!loader->active);
    const SDL_Scancode keys[] = {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_5};
    for (int i = 0; i < 5; ++i)
      if (in.key_down(keys[i])) choose(i + 1);
    if (caption && driver)
      caption->text = fmt::format("{}  |  placed {}  |  arrows/WASD move, Space open/close, 1-5 loader",
                                  names(kind), driver->placed);
  }

  static const char* names(int k) {
    switch (k) {
      case 1: return "crane";
      case 2: return "bucket";
      case 3: return "hose";
      case 4: return "chute";
      default: return "crane, boxcar";
    }
  }

  void choose(int k) {
    // The first cargo of the kind: 1 crane, 2 bulk, 3 liquid, 4 small bulk, 5 boxcar.
    static const cagro_type kinds[] = {cagro_type::manipulator, cagro_type::bulk, cagro_type::liquid,
                                       cagro_type::bulk_small, cagro_type::manipulator_door};
    kind = k;
    // The car's filling places serve the hose and the chute only.
    for (auto& fp : fluid_places)
      if (fp) fp->set_active(k == 3 || k == 4);
    Spawn_place* y = yard.get();
    Manipulator* m = loader.get();
    TransferData* td = record.get();
    Data_manager* dm = data.get();
    if (!y || !m || !td || !dm) return;
    for (auto* t : world().find_objects_of_type<Cargo_type>()) world().destroy(&t->game_object());
    if (GameObject* g = y->tr.get()) world().destroy(g);
    m->PickDown();
    m->PickUpDown(false);
    const auto& cargos = dm->Cargos;
    int id = 0;
    for (size_t i = 0; i < cargos.size(); ++i)
      if (cargos[i].type == kinds[k - 1]) {
        id = int(i);
        break;
      }
    td->Mission_Data.employer = 0;
    td->Mission_Data.id_cargo = id;
    td->Mission_Data.percent_cargo = 20;  // plenty to play with
    // Every loader starts where the scene places it, at its own speed.
    m->isLock = false;
    m->move(0, 0);
    m->MoveSpeed = speed;
    if (Rigidbody2D* body = m->main.get()) body->game_object().set_position(start_at);
    y->cargos.clear();
    y->isMove = false;
    y->all_weight = y->oneVagon_weight = 0;
    y->Init(*dm);
    // The rig never closes the car: let the yard bring more than one car's worth.
    y->oneVagon_weight = -1000;
    log_info("LoaderRig: {} (cargo {})", names(k), id);
  }
};

Rig_car make_car(Scene& scene, Vec3 at) {
  Rig_car c;
  c.root = scene.create_object("LoaderRig_Car");
  c.root->set_position(at);
  Car_layout layout;
  std::vector<ContentProblem> ignored;
  const bool has_layout = read_car_layout(paths::content_dir(), "sprites/cars/open_wagon.json", layout, ignored);
  GameObject* art = scene.create_object("LoaderRig_CarArt", c.root);
  art->set_local_position({0, layout.size.y * 0.5f, 0});
  auto* sr = art->add_component<SpriteRenderer>();
  sr->sprite = has_layout ? layout.body.path : "";
  sr->size = layout.size;
  sr->order_in_layer = 10;
  const float w = layout.size.x, floor_y = has_layout ? layout.cargo_area.y : 1.5f;
  auto wall = [&](const char* name, Vec2 center, Vec2 size) {
    GameObject* o = scene.create_object(name, c.root);
    o->set_local_position({center.x - w * 0.5f, center.y, 0});
    BoxColliderDef2D d;
    d.size = size;
    o->add_component<BoxCollider2D>(d);
  };
  wall("LoaderRig_CarFloor", {w * 0.5f, floor_y - 0.2f}, {w, 0.4f});
  wall("LoaderRig_CarWallL", {0.25f, floor_y + 1.2f}, {0.5f, 2.4f});
  wall("LoaderRig_CarWallR", {w - 0.25f, floor_y + 1.2f}, {0.5f, 2.4f});
  // Filling places over the middle of the car (hatches of a tank or a hopper).
  for (int i = 0; i < 2; ++i) {
    GameObject* fp = scene.create_object(fmt::format("LoaderRig_FluidPlace{}", i), c.root);
    fp->set_tag("FluidPlace");
    fp->set_local_position({-2.5f + 5.0f * float(i), floor_y + 3.2f, 0});
    BoxColliderDef2D d;
    d.size = {1.6f, 4.0f};
    d.is_trigger = true;
    fp->add_component<BoxCollider2D>(d);
    auto* mark = fp->add_component<SpriteRenderer>();
    mark->color = {0.18f, 0.72f, 0.35f, 0.35f};
    mark->size = {1.6f, 0.3f};
    mark->order_in_layer = 11;
    c.fluid_places.emplace_back(fp);
  }
  c.place = {at.x, at.y + floor_y + 1.0f};
  return c;
}

}  // namespace

void build_LoaderRig(Scene& scene) {
  setup_physics_layers();
  const Cargo_yard_settings& yard_s = Cargo_yard_settings::get();
  const Loader_content& loaders = Loader_content::get();
  const auto& pts = yard_s.points;

  GameObject* cam = make_camera(scene, kSky);
  cam->set_position({8, 7.5f, -10});
  cam->get_component<Camera>()->orthographic_size = 11;

  // The game state and the hand-off record the yard reads (the rig's own).
  auto* dm = scene.create_object("Data_manager")->add_component<Data_manager>();
  if (const ContentPack* pack = ContentPack::installed()) {
    dm->Cargos = pack->Cargos;
    dm->Table = pack->Table;
  }
  if (!Data_manager::Instance) Data_manager::Instance = dm;
  auto* td = scene.create_object("TransferData")->add_component<TransferData>();

  // Backdrop, ground and the gripper dock.
  auto picture = [&](const char* name, const AssetRef& sprite, Vec2 center, Vec2 size, int order) {
    GameObject* o = scene.create_object(name);
    o->set_position({center.x, center.y, 0});
    auto* sr = o->add_component<SpriteRenderer>();
    sr->sprite = sprite.path;
    sr->size = size;
    sr->order_in_layer = order;
    return o;
  };
  picture("LoaderRig_Backdrop", yard_s.sprites.background, {8, 8}, {48, 27}, -20);
  picture("LoaderRig_Ground", yard_s.sprites.ground, {pts.ground_area.center.x, -0.6f}, {pts.ground_area.size.x, 1.6f}, -5);
  GameObject* floor = scene.create_object("LoaderRig_Floor");
  EdgeColliderDef2D fd;
  fd.points = {{-60, 0}, {80, 0}};
  floor->add_component<EdgeCollider2D>(fd);
  GameObject* dock = picture("LoaderRig_Dock", yard_s.sprites.dock, pts.dock.center, pts.dock.size, 0);
  BoxColliderDef2D dd;
  dd.size = pts.dock.size;
  dock->add_component<BoxCollider2D>(dd);

  // The car at the loading place and the driver standing in for the scene's.
  const Vec3 car_at = pts.TrainCar_placement.size() > 1 ? pts.TrainCar_placement[1] : Vec3{-6, 0, 0};
  Rig_car car = make_car(scene, {car_at.x, car_at.y, 0});
  auto* driver = scene.create_object("LoaderRig_Driver")->add_component<Rig_driver>();
  driver->place = car.place;
  driver->isWaitCargo = true;

  // The loader and the yard.
  Manipulator* m = build_loader(eng::world(), loaders.loaders, pts.loader_start, driver);
  GameObject* yard_obj = scene.create_object("Spawn_place");
  auto* yard = yard_obj->add_component<Spawn_place>();
  yard->rows = yard_s.rows;
  yard->manipulator = m;
  yard->Train_Car_Manager = driver;
  yard->transferData = td;
  yard->cargoLayer = kLayerCargo;
  GameObject* start = scene.create_object("spawnPlace_start");
  start->set_position(pts.spawnPlace_start);
  GameObject* finish = scene.create_object("spawnPlace_finish");
  finish->set_position(pts.spawnPlace_finish);
  GameObject* drop = scene.create_object("bulk_spawn", &m->game_object());
  drop->set_local_position(pts.bulk_spawn);
  yard->spawnPlace_start = start;
  yard->spawnPlace_finish = finish;
  yard->bulk_spawn = drop;
  yard->smallBulkParticle = m->smallBulk_paricle_system ? m->smallBulk_paricle_system->game_object().get_component<ParticleCargoBulk>()
                                                        : nullptr;
  World* w = &eng::world();
  Handle<Data_manager> dmh(dm);
  yard->makePiece = [w, &loaders, dmh](int32_t id, Vec3 p, float rot, GameObject* parent) -> GameObject* {
    const Data_manager* d = dmh.get();
    if (!d || id < 0 || size_t(id) >= d->Cargos.size()) return nullptr;
    return make_yard_piece(*w, loaders, d->Cargos[size_t(id)], id, p, rot, parent);
  };
  // The ground area outside the car: dropped bulk goes, dropped crane pieces go home.
  GameObject* ground = scene.create_object("LoaderRig_GroundArea");
  ground->set_position({pts.ground_area.center.x, pts.ground_area.center.y, 0});
  BoxColliderDef2D gd;
  gd.size = pts.ground_area.size;
  gd.is_trigger = true;
  ground->add_component<BoxCollider2D>(gd);
  auto* destroyer = ground->add_component<CargoDestroyer>();
  destroyer->manipulator = m;
  destroyer->Bulk = true;
  destroyer->Mapinulator = true;

  // The joystick and the toggle.
  GameObject* canvas = make_canvas(scene);
  GameObject* base = make_element(canvas, "JStick", {300, 300}, {-720, -330});
  auto* base_img = base->add_component<Image>();
  base_img->sprite = "sprites/loader/joystick_base.svg";
  auto* stick = base->add_component<JStick_controller>();
  stick->maxRadius = 110;
  GameObject* arm = make_element(base, "JStick_Arm", {40, 150}, {0, 0});
  arm->add_component<Image>()->sprite = "sprites/loader/joystick_arm.svg";
  arm->get_component<Image>()->raycast_target = false;
  GameObject* knob = make_element(base, "JStick_Knob", {130, 130}, {0, 0});
  auto* knob_img = knob->add_component<Image>();
  knob_img->sprite = "sprites/loader/joystick_knob.svg";
  knob_img->raycast_target = false;
  stick->Arms = {arm->get_component<RectTransform>()};
  stick->button = knob->get_component<RectTransform>();
  Handle<Manipulator> mh(m);
  stick->OnMoveVector2.connect([mh](Vec2 v) {
    if (mh) mh->move(v.x, v.y);
  });
  Button* toggle_btn = make_button(canvas, "LoaderToggle", "OPEN / CLOSE", {740, -400}, [mh] {
    if (mh) mh->PickUpDown(!mh->active);
  }, {300, 110});
  (void)toggle_btn;
  Text* caption = make_text(canvas, "LoaderRig_Caption", "", {1800, 60}, {0, 500}, 30, kInk, FontStyle::bold);

  auto* keys = scene.create_object("LoaderRig_Keys")->add_component<Rig_keys>();
  keys->stick = stick;
  keys->loader = m;
  keys->yard = yard;
  keys->record = td;
  keys->caption = caption;
  keys->driver = driver;
  keys->data = dm;
  keys->fluid_places = car.fluid_places;
  keys->start_at = pts.loader_start;
  keys->speed = loaders.loaders.MoveSpeed;
}

}  // namespace rh::scenes
