/*
 * Turns a saved record and a template's layout into a live locomotive or car, and hooks cars onto
 * a train. The overloads without a layout fetch it from a cache and pass it to those that do the
 * work: these create a root object, hang sprites and effects on it as children, then add bodies,
 * colliders and joints, filling the controller's fields on the way. Wheels and tanks are bodies of
 * their own, tied to the root's body by joints. A car comes out with its coupling spring off;
 * couple_car, called car by car from the locomotive backwards, places it and turns the spring on.
 */
#include "game/gameplay/Train/Train_builder.h"

#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "game/Cargo_loading/Cargo_piece_factory.h"
#include "game/Cargo_loading/Cargo_save_trigger.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/gameplay/Physics_layers.h"
#include "game/gameplay/Train/SparkOnSlide.h"
#include "game/gameplay/TargetCam.h"
#include "game/gameplay/Train/TrainCar_controller.h"
#include "game/VFX/TrainSmokeController.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/Train/Wheel_physics.h"
#include "game/gameplay/Train/Wheel_rods.h"

namespace rh {

namespace {

// Sorting orders inside the train's sorting layer: car and locomotive bodies, their details,
// wheels in front, rods in front of the wheels, effects on top.
constexpr int kOrderInterior = 8, kOrderCargo = 9, kOrderBody = 10, kOrderDetail = 11, kOrderWheel = 12,
              kOrderRod = 13, kOrderFx = 14;

// Each layout type has its own map, since the static belongs to one instance of the template. A
// failed read is stored as null, so its problems are logged once and later calls return null
// without reading again; a corrected file is therefore not picked up while the program runs. The
// layouts sit behind unique_ptr, so the pointers given out stay valid while the map grows.
template <class L>
const L* cached_layout(const std::string& rel, bool (*read)(const std::filesystem::path&, const std::string&, L&,
                                                            std::vector<ContentProblem>&)) {
  static std::map<std::string, std::unique_ptr<L>> cache;
  auto it = cache.find(rel);
  if (it != cache.end()) return it->second.get();
  auto l = std::make_unique<L>();
  std::vector<ContentProblem> problems;
  if (!read(eng::paths::content_dir(), rel, *l, problems)) {
    for (const auto& p : problems) eng::log_error("{}", p.text());
    cache[rel] = nullptr;
    return nullptr;
  }
  return (cache[rel] = std::move(l)).get();
}

eng::GameObject* child(eng::GameObject* parent, const char* name, eng::Vec2 local, float z = 0) {
  eng::GameObject* o = eng::world().create_object(name, parent);
  o->set_local_position({local.x, local.y, z});
  return o;
}

eng::SpriteRenderer* sprite(eng::GameObject* o, const eng::AssetRef& file, eng::Vec2 size, int order) {
  auto* sr = o->add_component<eng::SpriteRenderer>();
  sr->sprite = file.path;
  sr->size = size;
  sr->order_in_layer = order;
  return sr;
}

// Sizes and speeds spread from 60% of the given figure up to all of it: size 0.5 gives puffs of
// 0.3 to 0.5. World space leaves a puff where it was thrown out while the engine drives on, and
// over its life it swells and fades to nothing.
eng::ParticleSystem* puffs(eng::GameObject* o, eng::Color colour, float rate, float size, float speed) {
  auto* ps = o->add_component<eng::ParticleSystem>();
  ps->simulation_space = eng::ParticleSpace::world;
  ps->start_color = colour;
  ps->start_color_alt = colour;
  ps->rate_over_time = rate;
  ps->start_lifetime = {0.8f, 1.6f};
  ps->start_size = {size * 0.6f, size};
  ps->start_speed = {speed * 0.6f, speed};
  ps->cone_angle = 12;
  ps->radius = 0.15f;
  ps->color_over_lifetime = true;
  ps->color_at_birth = eng::Color::white();
  ps->color_at_death = {1, 1, 1, 0};
  ps->size_over_lifetime = true;
  ps->size_at_birth = 0.6f;
  ps->size_at_death = 2.2f;
  ps->order_in_layer = kOrderFx;
  return ps;
}

// Sparks thrown from a wheel's rim along the rail.
eng::GameObject* spark_fx(eng::GameObject* wheel, float radius) {
  // Sits at the lowest point of the wheel, one radius below its centre, where the wheel meets the
  // rail.
  eng::GameObject* o = child(wheel, "sparks", {0, -radius});
  auto* ps = o->add_component<eng::ParticleSystem>();
  ps->simulation_space = eng::ParticleSpace::world;
  ps->start_color = {1, 0.85f, 0.35f, 1};
  ps->start_color_alt = {1, 0.55f, 0.15f, 1};
  ps->rate_over_time = 60;
  ps->start_lifetime = {0.15f, 0.35f};
  ps->start_speed = {3, 6};
  ps->start_size = {0.05f, 0.09f};
  ps->gravity_modifier = 0.6f;
  ps->cone_angle = 30;
  ps->radius = 0.05f;
  ps->render_mode = eng::ParticleRenderMode::stretched;
  ps->speed_scale = 0.04f;
  ps->order_in_layer = kOrderFx;
  // Leaving backwards along the rail: the cone's axis is the object's up, turned to -x.
  o->set_local_rotation(100);
  return o;
}

eng::Rigidbody2D* body(eng::GameObject* o, float mass) {
  eng::RigidbodyDef2D d;
  d.mass = mass;
  return o->add_component<eng::Rigidbody2D>(d);
}

}  // namespace

// Both give a pointer into the cache, so callers must not delete it, and null when the template
// could not be read.
const Train_layout* train_layout(const std::string& rel) { return cached_layout<Train_layout>(rel, read_train_layout); }
const Car_layout* car_layout(const std::string& rel) { return cached_layout<Car_layout>(rel, read_car_layout); }

// An unreadable template gives null before any object is created, so there is nothing to clean up,
// but callers must check the result.
Train_controller* build_locomotive(const Train_data_sm& record, eng::Vec2 position, bool simulated) {
  const Train_layout* l = train_layout(record.trainTemplate.path);
  if (!l) {
    eng::log_error("Локомотив {}: шаблон \"{}\" не читается", record.id_data, record.trainTemplate.path);
    return nullptr;
  }
  return build_locomotive(record, *l, position, simulated);
}

Train_controller* build_locomotive(const Train_data_sm& record, const Train_layout& l, eng::Vec2 position,
                                   bool simulated) {
  eng::World& world = eng::world();
  eng::GameObject* root = world.create_object("Locomotive_" + std::to_string(record.id_data));
  root->set_position({position.x, position.y, 0});
  root->set_layer(kLayerTrain);
  root->set_tag("Train_body");
  auto* t = root->add_component<Train_controller>();
  t->id_data = record.id_data;

  // Tuning of the current levels, then the template's own figures.
  record.GetWheels().SwitchData(t->wheels);
  record.GetEngine().SwitchData(t->engine);
  record.GetFilter().SwitchData(t->filter);
  record.GetFuel().SwitchData(t->fuel);
  record.GetSand().SwitchData(t->sand);
  record.GetWater().SwitchData(t->water);
  const Weight_data_sm w = record.GetWeight();
  t->normal_weight = w.normal_weight;
  t->max_weight = w.max_weight;
  t->min_k_all_friction = w.min_k_all_friction;
  // The template's figures are written after the SwitchData calls, so they win wherever both touch
  // the same field. The engine starts whole, with heals equal to Maxheals.
  t->engine.Maxheals = l.engine.Maxheals;
  t->engine.heals = l.engine.Maxheals;
  t->engine.MinimalTemperature = l.engine.MinimalTemperature;
  t->engine.DemagePer100L = l.engine.DemagePer100L;
  t->engine.damageMaxTempMinus20 = l.engine.damageMaxTempMinus20;
  t->engine.damageMaxTempMinus10 = l.engine.damageMaxTempMinus10;
  t->engine.MaxSpeed = l.MaxSpeed;
  t->water.useWaterTankInEngel = l.engine.useWaterTankInEngel;
  t->wheels.DamagAllWheel = l.DamagAllWheel;
  t->wheels.minDeltaVelocitySpark = l.minDeltaVelocitySpark;
  t->wheels.BrokenWheelColor = {0.35f, 0.3f, 0.28f, 1};

  // Sprites: the body is tinted by the paint colour.
  eng::GameObject* bodySprite = child(root, "ColorBody", {l.size.x / 2, l.size.y / 2});
  t->ColorBody = sprite(bodySprite, l.body, l.size, kOrderBody);
  sprite(child(root, "Detail", {l.size.x / 2, l.size.y / 2}), l.detail, l.size, kOrderDetail);
  // Comes after ColorBody is set, as that is the sprite to be tinted. A saved alpha of 0 or less
  // is taken as 1, so a record with no alpha filled in does not give an invisible body; the smoke
  // colour below follows the same rule.
  t->setColorBody(record.ColorBody.r, record.ColorBody.g, record.ColorBody.b,
                  record.ColorBody.a > 0 ? record.ColorBody.a : 1);

  t->Connector_left = child(root, "Connector_left", l.connector_left);
  t->Connector_right = child(root, "Connector_right", l.connector_right);
  t->SpawnPoint = child(root, "SpawnPoint", l.spawn_point);
  eng::GameObject* cam = child(root, "TargetCam", l.target_cam);
  t->targetCam = cam->add_component<TargetCam>();
  t->targetCam->target = root;

  eng::GameObject* smoke = child(root, "Smoke", l.smoke);
  t->smokeController = build_smoke(smoke, Gameplay_settings::get().weather.smoke);
  t->setColorSmoke(record.ColorSmoke.r, record.ColorSmoke.g, record.ColorSmoke.b,
                   record.ColorSmoke.a > 0 ? record.ColorSmoke.a : 1);
  // The two steam jets sit 0.3 to either side of the last wheel in the layout, or of a point at
  // 80% of the length when the layout has no wheels. They are built with emission off and wait for
  // the controller to switch them on.
  const float puffX = l.wheels.empty() ? l.size.x * 0.8f : l.wheels.back().x;
  for (int side = 0; side < 2; ++side) {
    eng::GameObject* o = child(root, side ? "Chooh2" : "Chooh", {puffX + (side ? 0.3f : -0.3f), l.wheel_radius});
    auto* ps = puffs(o, {0.95f, 0.95f, 0.97f, 0.7f}, 30, 0.5f, 1.5f);
    ps->emission_enabled = false;
    (side ? t->smokeChooh2 : t->smokeChooh) = ps;
  }
  eng::GameObject* lamp = child(root, "Light", l.lamp);
  auto* glow = lamp->add_component<eng::SpriteRenderer>();
  glow->size = {0.6f, 0.6f};
  glow->color = {1, 0.92f, 0.55f, 0.45f};
  glow->order_in_layer = kOrderFx;
  t->Light.push_back(lamp);

  // Sand jets: the box's valve sets their rate.
  for (size_t i = 0; i < l.sand_jets.size(); ++i) {
    eng::GameObject* o = child(root, "SandJet", l.sand_jets[i]);
    o->set_local_rotation(180);  // falling onto the rail
    auto* ps = o->add_component<eng::ParticleSystem>();
    ps->simulation_space = eng::ParticleSpace::world;
    ps->start_color = {0.85f, 0.72f, 0.45f, 1};
    ps->start_color_alt = {0.7f, 0.58f, 0.35f, 1};
    ps->rate_over_time = 40;
    ps->start_lifetime = {0.3f, 0.5f};
    ps->start_speed = {1, 2};
    ps->start_size = {0.06f, 0.1f};
    ps->gravity_modifier = 1;
    ps->cone_angle = 10;
    ps->radius = 0.05f;
    ps->order_in_layer = kOrderFx;
    // The callback outlives this function, so it keeps a handle instead of the raw pointer and
    // does nothing once the particle system is gone. The 40 stored beside it is the same rate the
    // system was given above.
    eng::Handle<eng::ParticleSystem> h(ps);
    t->sand.jets->push_back({40, [h](float r) {
                               if (h) h->rate_over_time = r;
                             }});
  }

  // The display version ends here with sprites only: no bodies, colliders, joints or wheelBodies,
  // and Train_rb and the tank setters stay unset. The controller is disabled so that its updates
  // do not run without them. This branch has to follow the sand jets, because it sets the rate of
  // each one to 0.
  if (!simulated) {
    // Wheels standing still with their rods on the crank pins; no sand falls, the chimney's
    // smoke is off until the garage's preview turns it on.
    auto* rods = root->add_component<Wheel_rods>();
    rods->crank = l.crank;
    for (size_t i = 0; i < l.wheels.size(); ++i) {
      eng::GameObject* wo = child(root, "Wheel", l.wheels[i], -0.02f);
      sprite(wo, l.wheel, {2 * l.wheel_radius, 2 * l.wheel_radius}, kOrderWheel);
      rods->wheels.push_back(wo);
      // A rod spans the gap back to the previous wheel, so n wheels give n - 1 rods. Its width is
      // the difference of the two x values, which is positive only if the layout lists the wheels
      // from left to right: wheels at 2 and 3.5 give a rod 1.5 long.
      if (i > 0) {
        eng::GameObject* rod = child(root, "Rod", l.wheels[i], -0.03f);
        sprite(rod, l.rod, {l.wheels[i].x - l.wheels[i - 1].x, 0.4f}, kOrderRod);
        rods->rods.push_back(rod);
      }
    }
    for (auto& jet : *t->sand.jets) jet.setRate(0);
    t->smokeController->Init(t, true);
    t->set_enabled(false);
    return t;
  }

  // The main body: a box over the wheels, clear of the rail on a crest.
  t->Train_rb = body(root, l.body_mass);
  eng::BoxColliderDef2D bd;
  // The box starts 0.1 above the height of a wheel and is at least 0.5 tall, however low the body.
  // With a wheel radius of 0.5 and a height of 3, bottom is 1.1 and top 2.1; with a height of 2,
  // 70% would be only 1.4, so top becomes 1.6. In length it stops 0.2 short of each end.
  const float bottom = 2 * l.wheel_radius + 0.1f, top = std::max(bottom + 0.5f, l.size.y * 0.7f);
  bd.size = {l.size.x - 0.4f, top - bottom};
  bd.offset = {l.size.x / 2, (bottom + top) / 2};
  root->add_component<eng::BoxCollider2D>(bd);

  // The locomotive's own wheel materials.
  auto normal = std::make_shared<eng::PhysicsMaterial2D>("wheel_" + std::to_string(record.id_data), l.wheel_friction);
  auto broken = std::make_shared<eng::PhysicsMaterial2D>("broken_wheel", l.broken_wheel_friction);
  auto* rods = root->add_component<Wheel_rods>();
  rods->crank = l.crank;
  for (size_t i = 0; i < l.wheels.size(); ++i) {
    eng::GameObject* wo = child(root, "Wheel", l.wheels[i], -0.02f);
    wo->set_layer(kLayerTrain);
    wo->set_tag("Train");
    auto* wb = body(wo, l.wheel_mass);
    eng::CircleColliderDef2D cd;
    cd.radius = l.wheel_radius;
    cd.material = normal;
    auto* cc = wo->add_component<eng::CircleCollider2D>(cd);
    auto* spark = wo->add_component<SparkOnSlide>();
    spark->LengthRay = l.LengthRay;
    spark->sparks = spark_fx(wo, l.wheel_radius);
    auto* sr = sprite(wo, l.wheel, {2 * l.wheel_radius, 2 * l.wheel_radius}, kOrderWheel);
    // The joint belongs to the root and holds the wheel's body. The anchor is the wheel's place in
    // the root's frame and the connected anchor is the wheel's own centre; automatic setup is off
    // so that these values are kept. The motor starts at speed 0 with the neutral torque, a light
    // drag until the controller drives or brakes.
    eng::WheelJointDef2D jd;
    jd.anchor = l.wheels[i];
    jd.connected_anchor = {0, 0};
    jd.auto_configure_connected_anchor = false;
    jd.suspension = {l.suspension.damping, l.suspension.frequency, 90};
    jd.use_motor = true;
    jd.motor = {0, t->engine.NeutralBreakForce};
    jd.connected_body = wb;
    auto* joint = root->add_component<eng::WheelJoint2D>(jd);
    auto wp = std::make_unique<Wheel_physics>();
    wp->joint = joint;
    wp->body = wb;
    wp->collider = cc;
    wp->spark = spark;
    wp->sprite = sr;
    wp->normal = normal;
    wp->broken = broken;
    // The suspension list only borrows the pointer, while wheelBodies owns the object. The
    // borrowed pointer has to be taken before the move, which empties wp; the object itself does
    // not shift, so the pointer stays good as long as wheelBodies keeps its entry.
    t->wheels.suspension->push_back(wp.get());
    t->wheelBodies.push_back(std::move(wp));
    rods->wheels.push_back(wo);
    if (i > 0) {
      eng::GameObject* rod = child(root, "Rod", l.wheels[i], -0.03f);
      sprite(rod, l.rod, {l.wheels[i].x - l.wheels[i - 1].x, 0.4f}, kOrderRod);
      rods->rods.push_back(rod);
    }
  }

  // Tanks welded to the body; their mass follows the fill.
  struct Tank {
    const char* name;
    const Layout_box* box;
    Run_only<std::function<void(float)>>* setter;
    float mass;
  } tanks[] = {{"FuelTank", &l.fuel_tank, &t->fuel.setTankMass, t->fuel.volume * t->fuel.massaPerUnit},
               {"WaterTank", &l.water_tank, &t->water.setTankMass, t->water.volume * t->water.massaPerUnit},
               {"SandBox", &l.sand_box, &t->sand.setTankMass, t->sand.volume * t->sand.massaPerUnit}};
  // The table is filled from the volumes already in the controller, so the tuning has to be
  // written before this point. Each row also points at the controller's own setter field, which
  // the loop fills in.
  for (const auto& tank : tanks) {
    eng::GameObject* o = child(root, tank.name, {tank.box->x + tank.box->w / 2, tank.box->y + tank.box->h / 2});
    o->set_layer(kLayerTrain);
    o->set_tag("Train");
    // An empty tank would have a mass of 0, so 0.001 is the least a tank body gets, here and in
    // the setter below.
    auto* tb = body(o, std::max(tank.mass, 0.001f));
    eng::BoxColliderDef2D td;
    td.size = {tank.box->w, tank.box->h};
    o->add_component<eng::BoxCollider2D>(td);
    // The joint holds the tank's centre at the middle of its box in the root's frame, the same
    // point where the child was created, so the weld starts without any strain.
    eng::FixedJointDef2D fd;
    fd.connected_body = tb;
    fd.anchor = {tank.box->x + tank.box->w / 2, tank.box->y + tank.box->h / 2};
    fd.connected_anchor = {0, 0};
    fd.auto_configure_connected_anchor = false;
    root->add_component<eng::FixedJoint2D>(fd);
    // The setter is kept in the controller and may be called after the body is gone, hence the
    // handle. Changes of 0.0001 or less are skipped: going from 12 to 12.00005 leaves the body
    // alone.
    eng::Handle<eng::Rigidbody2D> h(tb);
    *tank.setter = std::function<void(float)>([h](float m) {
      // The mass data (and the joints' springs) are worked out again only when it changed.
      if (h && std::fabs(h->mass() - m) > 1e-4f) h->set_mass(std::max(m, 0.001f));
    });
  }
  return t;
}

// As with the locomotive, an unreadable template gives null and leaves no half-built car in the
// world.
TrainCar_controller* build_car(const TrainCar_data_sm& record, eng::Vec2 position, const Car_build_options& options) {
  const Car_layout* l = car_layout(record.carTemplate.path);
  if (!l) {
    eng::log_error("Вагон {}: шаблон \"{}\" не читается", record.id, record.carTemplate.path);
    return nullptr;
  }
  return build_car(record, *l, position, options);
}

// The first entry for the cargo wins. Null means the template has no fixed places for it, and
// build_car then adds no pieces. The pointer leads into the given layout and lasts no longer than
// it does.
const Layout_slots* car_slots(const Car_layout& layout, int32_t cargo_id) {
  for (const auto& s : layout.slots)
    if (s.cargo == cargo_id) return &s;
  return nullptr;
}

// The piece goes under the cargo holder, or under the car itself if there is no holder, so the
// pose is meant in the car's frame. It is also added at the end of the trigger's list, and that
// order matters later: loading fills hidden pieces from the front. Without a trigger the piece is
// made but listed nowhere.
eng::GameObject* add_car_piece(TrainCar_controller& car, const Cargo_data_sm& cargo, int32_t cargo_id, eng::Vec3 position,
                               eng::Quat rotation) {
  eng::GameObject* parent = car.cargo_tr ? car.cargo_tr.get() : &car.game_object();
  eng::GameObject* piece = make_cargo_piece(eng::world(), cargo.Instantiate(cargo_id, position, rotation, false), parent);
  if (auto* sr = piece->get_component<eng::SpriteRenderer>()) sr->order_in_layer = kOrderCargo;
  if (Cargo_save_trigger* t = car.cargo_Save_Trigger.get()) t->cargo.push_back(piece);
  return piece;
}

TrainCar_controller* build_car(const TrainCar_data_sm& record, const Car_layout& l, eng::Vec2 position,
                               const Car_build_options& options) {
  eng::World& world = eng::world();
  eng::GameObject* root = world.create_object("TrainCar_" + std::to_string(record.id));
  root->set_position({position.x, position.y, 0});
  root->set_layer(kLayerTrainCar);
  root->set_tag("TrainCar");
  auto* car = root->add_component<TrainCar_controller>();
  car->id_data = record.id;
  car->type = record.type;
  if (!l.interior.path.empty())
    sprite(child(root, "Interior", {l.size.x / 2, l.size.y / 2}), l.interior, l.size, kOrderInterior);
  sprite(child(root, "Body", {l.size.x / 2, l.size.y / 2}), l.body, l.size, kOrderBody);
  car->rb = body(root, l.empty_mass);
  // The main body goes in first and the wheels are added further down, so all_RB covers every body
  // of the car; couple_car relies on that when it sets their speed.
  car->all_RB.push_back(car->rb);
  eng::BoxColliderDef2D bd;
  const float bottom = 2 * l.wheel_radius + 0.1f, top = std::max(bottom + 0.5f, l.size.y * 0.8f);
  const Layout_box& hold = l.cargo_area;
  // The open shape is used only when the car has no fixed slots and the cargo area leaves room for
  // a floor and two walls of real thickness. Otherwise a box would come out with zero or negative
  // size, so such cars get the single closed box.
  if (l.slots.empty() && hold.w > 0 && hold.y > bottom && hold.x > 0.15f && hold.x + hold.w < l.size.x - 0.15f) {
    // A car of loose cargo is open: a floor under its cargo area and a wall at each end, so the
    // pieces poured in settle inside it, not on a lid.
    const float rim = std::max(top, hold.y + hold.h);
    auto box = [&](float x0, float x1, float y0, float y1) {
      eng::BoxColliderDef2D b;
      b.size = {x1 - x0, y1 - y0};
      b.offset = {(x0 + x1) / 2, (y0 + y1) / 2};
      root->add_component<eng::BoxCollider2D>(b);
    };
    // With a length of 10 and a cargo area from 1 to 9, the floor runs from 0.15 to 9.85 and the
    // walls from 0.15 to 1 and from 9 to 9.85. The walls rise to the top of the cargo area or of
    // the body, whichever is higher.
    box(0.15f, l.size.x - 0.15f, bottom, hold.y);
    box(0.15f, hold.x, hold.y, rim);
    box(hold.x + hold.w, l.size.x - 0.15f, hold.y, rim);
  } else {
    bd.size = {l.size.x - 0.3f, top - bottom};
    bd.offset = {l.size.x / 2, (bottom + top) / 2};
    root->add_component<eng::BoxCollider2D>(bd);
  }
  car->Connector_left = child(root, "Connector_left", l.connector_left);
  car->Connector_right = child(root, "Connector_right", l.connector_right);
  // Cargo holder and trigger at the body's frame: saved piece poses are the body's local poses.
  car->cargo_tr = child(root, "Cargo", {0, 0});
  eng::GameObject* trig = child(root, "Cargo_trigger", {0, 0});
  trig->set_layer(kLayerTrainCar);
  auto* trigger = trig->add_component<Cargo_save_trigger>();
  car->cargo_Save_Trigger = trigger;
  // In the yard the trigger gets a sensor over the cargo area. In the run it is disabled and has
  // no collider, but it still exists, because its list is where the car's pieces are kept.
  if (options.loading) {
    eng::BoxColliderDef2D area;
    area.size = {l.cargo_area.w, l.cargo_area.h};
    area.offset = {l.cargo_area.x + l.cargo_area.w / 2, l.cargo_area.y + l.cargo_area.h / 2};
    area.is_trigger = true;
    trig->add_component<eng::BoxCollider2D>(area);
  } else {
    trigger->set_enabled(false);
  }
  // Has to come after the holder and the trigger are set, as add_car_piece uses both. A negative
  // id or a missing record leaves the car without pieces and cargo_id_data at its default.
  if (options.cargo && options.cargo_id >= 0) {
    car->cargo_id_data = options.cargo_id;
    if (const Layout_slots* slots = car_slots(l, options.cargo_id))
      for (const Layout_pose& p : slots->poses)
        add_car_piece(*car, *options.cargo, options.cargo_id, {p.x, p.y, 0}, eng::Quat::from_z_degrees(p.angle));
  }
  for (size_t i = 0; i < l.doors.size(); ++i) {
    const Layout_leaf& leaf = l.doors[i];
    eng::GameObject* d = child(root, ("Door_" + std::to_string(i)).c_str(), leaf.hinge);
    // The object stands on the hinge and the pivot puts the sprite's turning point there too, so
    // rotating the object swings the leaf about its hinge. The order of the leaves counts as well:
    // TrainCar_loading::openDoor turns the first half of its list one way and the rest the other.
    sprite(d, leaf.sprite, leaf.size, kOrderDetail)->pivot = leaf.pivot;
    car->Door.push_back(d);
  }
  for (size_t i = 0; i < l.load_zones.size(); ++i) {
    const Layout_box& z = l.load_zones[i];
    eng::GameObject* o = child(root, ("FluidPlace_" + std::to_string(i)).c_str(), {z.x + z.w / 2, z.y + z.h / 2});
    sprite(o, l.load_zone, {z.w, z.h}, kOrderFx);
    // The yard's hose and chute pour while over the shown place: a sensor tagged "FluidPlace"
    // from 1.2 units down in the hatch (the loader's lowest nozzle) to 4 units above it, where
    // the nozzle hangs, and half a unit beside it.
    o->set_tag("FluidPlace");
    // The offset of 1.4 is what makes the extra 5.2 uneven. For a zone 0.4 high the sensor is 5.6
    // high and runs from 1.4 - 2.8 = -1.4 to 1.4 + 2.8 = 4.2 about the zone's centre, which is 1.2
    // below the zone and 4 above it.
    eng::BoxColliderDef2D zone;
    zone.size = {z.w + 1.0f, z.h + 5.2f};
    zone.offset = {0, 1.4f};
    zone.is_trigger = true;
    o->add_component<eng::BoxCollider2D>(zone);
    // Zones start hidden, and ChangeLoadZone later shows one of them.
    o->set_active(false);
    car->LoadZone.push_back(o);
  }
  if (!l.loaded.sprite.path.empty()) {
    const Layout_box& b = l.loaded.box;
    eng::GameObject* o = child(root, "CargoLoaded", {b.x + b.w / 2, b.y});
    auto* sr = sprite(o, l.loaded.sprite, {b.w, b.h}, kOrderDetail);
    // The object stands at the bottom middle of the box, so the pivot has to be the bottom middle
    // of the picture for the two to line up.
    sr->pivot = {0.5f, 0.0f};
    car->CargoLoadedSprite = sr;
    // Each car makes its own material, so the fill of one car does not show on another. The
    // picture starts empty through setFullnes(0), called once the sprite and material are in
    // place.
    car->CargoMaterialFuller = std::make_shared<eng::Material>("CargoFill");
    sr->shared_material = car->CargoMaterialFuller;  // drawn from the bottom up to "_Fullnes"
    car->setFullnes(0);
  }
  // Made once per car and shared by its wheels.
  auto material = std::make_shared<eng::PhysicsMaterial2D>("car_wheel", l.wheel_friction);
  for (const auto& wpos : l.wheels) {
    eng::GameObject* wo = child(root, "Wheel", wpos, -0.02f);
    wo->set_layer(kLayerTrainCar);
    wo->set_tag("TrainCar");
    auto* wb = body(wo, l.wheel_mass);
    eng::CircleColliderDef2D cd;
    cd.radius = l.wheel_radius;
    cd.material = material;
    wo->add_component<eng::CircleCollider2D>(cd);
    auto* spark = wo->add_component<SparkOnSlide>();
    spark->LengthRay = l.LengthRay;
    // Kept on the wheel for later: couple_car hands this value back to Init when the car joins a
    // train.
    spark->deltaActiovation = 2;
    spark->sparks = spark_fx(wo, l.wheel_radius);
    sprite(wo, l.wheel, {2 * l.wheel_radius, 2 * l.wheel_radius}, kOrderWheel);
    eng::WheelJointDef2D jd;
    jd.anchor = wpos;
    jd.connected_anchor = {0, 0};
    jd.auto_configure_connected_anchor = false;
    jd.suspension = {l.suspension.damping, l.suspension.frequency, 90};
    jd.use_motor = false;  // rolls freely until the first brake
    jd.connected_body = wb;
    car->wheels.push_back(root->add_component<eng::WheelJoint2D>(jd));
    car->all_RB.push_back(wb);
  }
  eng::SpringJointDef2D sd;
  // The anchor lies one gap behind the front coupling point and the spring's rest length is that
  // same gap. If the gap were 0.5 and the coupling point at 10, the anchor would be at 9.5, so
  // with the coupling points touching the spring is exactly at rest. The automatic settings are
  // off to keep these figures.
  sd.anchor = {l.connector_right.x - kCouplingGap, l.connector_right.y};
  sd.auto_configure_connected_anchor = false;
  sd.auto_configure_distance = false;
  sd.distance = kCouplingGap;
  sd.frequency = l.coupling.frequency;
  sd.damping_ratio = l.coupling.damping;
  auto* spring = root->add_component<eng::SpringJoint2D>(sd);
  // There is no body ahead yet, so the spring stays off until couple_car gives it one.
  spring->set_enabled(false);
  car->Connector = spring;
  return car;
}

// The first car is hooked to the locomotive and each later one to the last car in TrainCars, so
// cars have to be coupled in train order. If a body or coupling point is missing, the call logs it
// and returns before anything is moved or added to the list.
void couple_car(TrainCar_controller& car, Train_controller& train) {
  eng::Rigidbody2D* ahead = nullptr;
  eng::GameObject* point = nullptr;
  if (train.TrainCars.empty()) {
    ahead = train.Train_rb.get();
    point = train.Connector_left.get();
  } else if (TrainCar_controller* last = train.TrainCars.back().get()) {
    ahead = last->rb.get();
    point = last->Connector_left.get();
  }
  if (!ahead || !point || !car.rb || !car.Connector_right) {
    eng::log_error("couple_car: the body ahead or the car has no body or coupling point");
    return;
  }
  eng::GameObject& aheadObj = ahead->game_object();
  // Only position and scale enter the sum, not rotation, and the x scale serves for both axes, so
  // both objects should be upright and evenly scaled. At scale 1, with the body ahead at x 20, its
  // rear point at 0, the car at 0 and its front point at 10, delta is 20 - 10 = 10: the car moves
  // to 10 and its front point lands on 20.
  const float s = aheadObj.lossy_scale().x;
  const eng::Vec3 c = point->local_position();
  const eng::Vec3 r = car.Connector_right->local_position();
  const eng::Vec3 ap = aheadObj.position();
  const eng::Vec3 cp = car.game_object().position();
  const float cs = car.game_object().lossy_scale().x;
  // The car's front coupling point on the rear one of the body ahead.
  const eng::Vec3 delta{ap.x + s * c.x - (cp.x + cs * r.x), ap.y + s * c.y - (cp.y + cs * r.y), 0};
  car.game_object().translate(delta);
  // The whole car, wheels included, takes on the speed of the body ahead, so that joining a moving
  // train does not start with a jerk on the spring.
  for (auto& rb : car.all_RB)
    if (rb) rb->set_velocity(ahead->velocity());
  if (car.Connector) {
    // The spring is switched on last, when the body and both anchors are known. Each anchor is in
    // the frame of its own body, which is why the local positions are passed and not the scaled
    // ones.
    car.Connector->set_connected_body(ahead);
    car.Connector->set_anchor({r.x - kCouplingGap, r.y});
    car.Connector->set_connected_anchor({c.x, c.y});
    car.Connector->set_enabled(true);
  }
  // The list is rebuilt from the wheels each time, so coupling a car again does not leave double
  // entries.
  car.spark.clear();
  for (auto* sp : car.game_object().get_components_in_children<SparkOnSlide>()) {
    sp->Init(sp->deltaActiovation);
    car.spark.push_back(sp);
  }
  // Added only when everything is in place: from now on this car is the last one, and the next
  // call couples to it.
  train.TrainCars.push_back(&car);
}

}  // namespace rh
