/*
 * Loads and checks the designer values for the loader and the cargo pieces, then builds both as
 * world objects. Reading goes from strict parsing to loader_content_problems, and the caller's
 * content is replaced only when both steps pass. Installed content is held by pointer and handed
 * out by get, with built-in values standing in while nothing is installed. build_loader and
 * make_yard_piece work from the values passed to them and never look at the installed ones, so the
 * caller chooses which content a scene uses.
 */
#include "game/Cargo_loading/Loader/Loader_content.h"

#include <algorithm>
#include <set>

#include "engine/audio/audio.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "game/Cargo_loading/Cargo_piece_factory.h"
#include "game/Cargo_loading/Cargo_loading_driver.h"
#include "game/Cargo_loading/Cargo_type.h"
#include "game/Cargo_loading/Loader/Manipulator.h"
#include "game/Cargo_loading/Yard/LiquidCargo.h"
#include "game/content/ContentPack.h"
#include "game/content/StrictRead.h"
#include "game/gameplay/Physics_layers.h"

namespace rh {

namespace {

const std::string kFile = "scenes/cargo_manipulator.json";
const Loader_content* g_installed = nullptr;
// The checks demand exactly these names, and build_loader looks the forms up by the same strings,
// so a renamed form has to change in both places and in fallback().
const char* const kForms[] = {"gripper", "bucket", "hose"};

Loader_box box(float cx, float cy, float w, float h) { return {{cx, cy}, {w, h}}; }

}  // namespace

// Returns the first form of that name, or null. The pointer leads into the forms vector, so it is
// good only until that vector changes.
const Loader_form* Yard_loader_settings::form(const std::string& name) const {
  for (const auto& f : forms)
    if (f.form == name) return &f;
  return nullptr;
}

// Linear search by id_cargo, not by position in the list; null means the cargo has no entry, which
// make_yard_piece answers with a plain box.
const Piece_shape* Loader_content::piece(int32_t id_cargo) const {
  for (const auto& p : pieces)
    if (p.id_cargo == id_cargo) return &p;
  return nullptr;
}

const Loader_content& Loader_content::fallback() {
  // Playable without pictures: the forms' colliders and the speeds of the designer file.
  static const Loader_content c = [] {
    // The pieces list stays empty, so each cargo gets the plain box. The sprites are empty too,
    // which build_loader accepts for the gantry and the chute by leaving them out, though
    // loader_content_problems would reject such content.
    Loader_content f;
    // The jaws' inner edges are at x = -2.6 and 2.6, and the crossbar's underside is at -6.0 -
    // 0.175 = -6.175.
    Loader_form grip{"gripper", {}, {box(-2.75f, -6.9f, 0.3f, 1.4f), box(2.75f, -6.9f, 0.3f, 1.4f), box(0, -6.0f, 5.8f, 0.35f)}};
    Loader_form bucket{"bucket", {}, {box(0, -0.2f, 2.6f, 2.0f)}};
    Loader_form hose{"hose", {}, {box(0, -4.0f, 0.6f, 0.6f)}};
    f.loaders.forms = {grip, bucket, hose};
    f.loaders.cargo_zone = box(0, -7.5f, 6, 1.5f);
    f.loaders.pour_point = {0, -4.3f};
    f.loaders.chute_point = {0, -1.9f};
    f.loaders.wheels = {{-0.8f, -0.35f}, {0.8f, -0.35f}};
    return f;
  }();
  return c;
}

const Loader_content& Loader_content::get() { return g_installed ? *g_installed : fallback(); }
// Keeps the pointer without copying, so the content must outlive its use here. Null brings the
// built-in values back.
void Loader_content::install(const Loader_content* content) { g_installed = content; }

// Works in stages: the file, the two sections, the kinds of the fields, then the rules. A failing
// stage ends the read, so the rules never run on half-read values, and `out` is left untouched on
// failure.
bool read_loader_content(const std::filesystem::path& root, const ContentPack* pack, Loader_content& out,
                         std::vector<ContentProblem>& problems) {
  auto j = strict::load_object(root / "scenes" / "cargo_manipulator.json", kFile, problems);
  if (!j) return false;
  // The caller's list may already hold problems from other checks, so the count is compared
  // instead of testing for an empty list. Both sections are looked at first, so two missing ones
  // are reported together.
  const size_t before = problems.size();
  for (const char* need : {"loaders", "pieces"})
    if (!j->contains(need)) problems.push_back({kFile, need, "missing"});
  if (problems.size() != before) return false;
  Loader_content read;
  // Each section's problems name their field under the section.
  std::vector<ContentProblem> inner;
  strict::read_one((*j)["loaders"], kFile, read.loaders, inner);
  for (auto& p : inner) p.field = p.field.empty() ? "loaders" : "loaders." + p.field;
  // Marks where the problems of "loaders" end in the shared list. Those from here on belong to
  // "pieces" and get that prefix, joined without a dot because a list's fields are written like
  // pieces[2].size.
  const size_t loaders_bad = inner.size();
  strict::read_list((*j)["pieces"], kFile, read.pieces, inner);
  for (size_t i = loaders_bad; i < inner.size(); ++i)
    inner[i].field = inner[i].field.empty() ? "pieces" : "pieces" + inner[i].field;
  if (!inner.empty()) {
    for (auto& p : inner) problems.push_back(std::move(p));
    return false;
  }
  if (!strict::no_rule_broken(loader_content_problems(read, pack, root), problems)) return false;
  out = std::move(read);
  return true;
}

// Gathers every broken rule instead of stopping at the first, so a designer sees them in one run.
// Without a pack, the rules that compare ids with cargo records are skipped.
std::vector<ContentProblem> loader_content_problems(const Loader_content& c, const ContentPack* pack,
                                                    const std::filesystem::path& root) {
  std::vector<ContentProblem> out;
  auto need = [&](bool ok, const std::string& field, const std::string& message) {
    if (!ok) out.push_back({kFile, field, message});
  };
  auto picture = [&](const eng::AssetRef& a, const std::string& field, bool required) {
    // An empty path is a problem only for a required picture, but a path that is given must exist
    // even when the picture is optional.
    if (a.path.empty()) {
      need(!required, field, "a picture is needed");
      return;
    }
    // With the error code, exists() doesn't throw on a file system error; it returns false and the
    // picture is reported as not found.
    std::error_code ec;
    need(std::filesystem::exists(root / a.path, ec), field, "no such picture");
  };
  auto positive = [&](eng::Vec2 size, const std::string& field) { need(size.x > 0 && size.y > 0, field, "above 0"); };
  const Yard_loader_settings& s = c.loaders;
  need(s.MoveSpeed > 0 && s.MoveSpeedBulk > 0 && s.MoveSpeedLiquid > 0, "loaders.MoveSpeed",
       "the loader's speeds are above 0");
  need(s.wheels_radius > 0, "loaders.wheels_radius", "above 0");
  need(s.speedAnim > 0, "loaders.speedAnim", "above 0");
  positive(s.move_area.size, "loaders.move_area.size");
  // Compares the rail with the top edge of the area. The default area has centre y 8 and height
  // 10, so its top is 13 and the default rail at 15 passes.
  need(s.rail_y > s.move_area.center.y + s.move_area.size.y * 0.5f, "loaders.rail_y",
       "the gantry runs above the loader's highest place");
  for (const auto& [field, p] : {std::pair<const char*, const Loader_picture*>{"loaders.gantry", &s.gantry},
                                  {"loaders.trolley", &s.trolley},
                                  {"loaders.wheel", &s.wheel},
                                  {"loaders.cable", &s.cable},
                                  {"loaders.chute", &s.chute}}) {
    picture(p->sprite, std::string(field) + ".sprite", true);
    positive(p->size, std::string(field) + ".size");
  }
  std::set<std::string> forms;
  for (size_t i = 0; i < s.forms.size(); ++i) {
    const Loader_form& f = s.forms[i];
    const std::string at = "loaders.forms[" + std::to_string(i) + "]";
    need(std::find(std::begin(kForms), std::end(kForms), f.form) != std::end(kForms), at + ".form",
         "one of gripper, bucket, hose");
    // insert().second is false when the name was already in the set, which is how a repeated form
    // is noticed. The same set serves the check for absent forms after the loop.
    need(forms.insert(f.form).second, at + ".form", "each form once");
    need(!f.colliders.empty(), at + ".colliders", "a form needs a collider");
    need(!f.pictures.empty(), at + ".pictures", "a form needs a picture");
    for (size_t k = 0; k < f.colliders.size(); ++k)
      positive(f.colliders[k].size, at + ".colliders[" + std::to_string(k) + "].size");
    for (size_t k = 0; k < f.pictures.size(); ++k) {
      picture(f.pictures[k].sprite, at + ".pictures[" + std::to_string(k) + "].sprite", true);
      positive(f.pictures[k].size, at + ".pictures[" + std::to_string(k) + "].size");
    }
  }
  // Together with the two name checks above, this leaves exactly one form of each kind. A misspelt
  // name is reported twice: once as unknown and once as the form that is now absent.
  for (const char* name : kForms) need(forms.count(name) != 0, "loaders.forms", std::string("no ") + name + " form");
  if (const Loader_form* grip = s.form("gripper")) {
    // The jaws must stay clear of what the rays are to find: the rays start 7 below the body.
    for (size_t k = 0; k < grip->colliders.size(); ++k) {
      const Loader_box& b = grip->colliders[k];
      // True when the box overlaps the x range of the rays, -1.4 to 1.39. A jaw centred at -2.75
      // and 0.3 wide ends at -2.6, so it may reach below the rays' start, while a crossbar 5.8
      // wide around 0 must end above it.
      const bool over_rays = b.center.x + b.size.x * 0.5f > -1.4f && b.center.x - b.size.x * 0.5f < 1.39f;
      need(!over_rays || b.center.y - b.size.y * 0.5f > -Manipulator::kRayDrop, "loaders.forms.gripper.colliders[" + std::to_string(k) + "]",
           "a collider over the pick-up rays must end above them (7 units below the loader)");
    }
  }
  positive(s.cargo_zone.size, "loaders.cargo_zone.size");
  picture(s.stream_sprite, "loaders.stream_sprite", false);
  std::set<int32_t> pieces;
  for (size_t i = 0; i < c.pieces.size(); ++i) {
    const Piece_shape& p = c.pieces[i];
    const std::string at = "pieces[" + std::to_string(i) + "]";
    need(pieces.insert(p.id_cargo).second, at + ".id_cargo", "each cargo once");
    picture(p.sprite, at + ".sprite", true);
    positive(p.size, at + ".size");
    // No points at all is valid and selects the box collider; one or two points can't form a
    // polygon.
    need(p.outline.empty() || p.outline.size() >= 3, at + ".outline", "an outline needs 3 points at least");
    // The limit is the full size, not half of it, so an outline may pass the picture's edge to
    // some degree. For a piece 1.5 wide, x may run from -1.5 to 1.5.
    for (size_t k = 0; k < p.outline.size(); ++k)
      need(std::fabs(p.outline[k].x) <= p.size.x && std::fabs(p.outline[k].y) <= p.size.y,
           at + ".outline[" + std::to_string(k) + "]", "lies far outside the piece's picture");
  }
  if (pack) {
    for (size_t i = 0; i < s.liquids.size(); ++i) {
      const int32_t id = s.liquids[i].id_cargo;
      // A cargo's id is its index in pack->Cargos. The sign is tested before the cast, since a
      // negative id would turn into a huge size_t, and the range before the record is read.
      need(id >= 0 && size_t(id) < pack->Cargos.size() && pack->Cargos[size_t(id)].type == cagro_type::liquid,
           "loaders.liquids[" + std::to_string(i) + "].id_cargo", "not a liquid cargo");
    }
    // The match is checked both ways: each cargo record needs a piece here, and the loop after
    // this one rejects pieces whose id has no record.
    for (size_t i = 0; i < pack->Cargos.size(); ++i) {
      need(pieces.count(int32_t(i)) != 0, "pieces", "no piece for cargo " + std::to_string(i));
      if (pack->Cargos[i].type == cagro_type::liquid) {
        bool has = false;
        for (const auto& l : s.liquids) has = has || l.id_cargo == int32_t(i);
        need(has, "loaders.liquids", "no stream colour for liquid cargo " + std::to_string(i));
      }
    }
    for (int32_t id : pieces)
      need(id >= 0 && size_t(id) < pack->Cargos.size(), "pieces", "no cargo record " + std::to_string(id));
  }
  return out;
}

void check_loader_content(const ContentPack& pack, const std::filesystem::path& root, std::vector<ContentProblem>& out) {
  // Only the problems matter to the content check, so the values read are dropped.
  Loader_content unused;
  read_loader_content(root, &pack, unused, out);
}

// ---------------- the scene side ----------------

namespace {

// Makes a child object that draws one picture. With a null parent, as for the gantry and the
// cable, the centre counts as a world position. The picture's own order is added to base_order, so
// designers rank pictures relative to the loader's layer.
eng::GameObject* picture_object(eng::World& w, const std::string& name, const Loader_picture& p, eng::GameObject* parent,
                                int base_order) {
  eng::GameObject* o = w.create_object(name, parent);
  o->set_local_position({p.center.x, p.center.y, 0});
  auto* sr = o->add_component<eng::SpriteRenderer>();
  sr->sprite = p.sprite.path;
  sr->size = p.size;
  sr->order_in_layer = base_order + p.order;
  return o;
}

// Builds a particle stream that stays idle: it neither plays on awake nor emits until something
// switches it on. Size and rate are general values that build_loader overrides for each use.
eng::ParticleSystem* stream(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 at, eng::Color color,
                            const std::string& sprite) {
  eng::GameObject* o = w.create_object(name, parent);
  o->set_local_position({at.x, at.y, 0});
  o->set_local_rotation(180);  // particles leave along the object's up axis: pour downwards
  auto* ps = o->add_component<eng::ParticleSystem>();
  ps->play_on_awake = false;
  ps->emission_enabled = false;
  ps->rate_over_time = 60;
  ps->start_lifetime = {0.6f, 0.9f};
  ps->start_speed = {2.5f, 3.5f};
  ps->start_size = {0.22f, 0.38f};
  ps->gravity_modifier = 1.0f;
  ps->cone_angle = 6;
  ps->radius = 0.12f;
  ps->start_color = color;
  // The second colour is a lighter shade of the first, capped at 1: a channel of 0.2 gives 0.2 *
  // 1.25 + 0.05 = 0.3.
  ps->start_color_alt = {std::min(1.0f, color.r * 1.25f + 0.05f), std::min(1.0f, color.g * 1.25f + 0.05f),
                         std::min(1.0f, color.b * 1.25f + 0.05f), color.a};
  // Simulated in world space, so drops already released keep falling where they are while the
  // loader moves on.
  ps->simulation_space = eng::ParticleSpace::world;
  ps->sprite = sprite;
  ps->sorting_layer = 0;
  ps->order_in_layer = 40;
  return ps;
}

}  // namespace

// The three forms, the cargo zone and the sounds hang under the root and move with it. Gantry,
// trolley and cable are separate top-level objects, because they must not follow the loader up and
// down; the trolley and the cable are handed to Manipulator at the end.
Manipulator* build_loader(eng::World& world, const Yard_loader_settings& s, eng::Vec3 at, Cargo_loading_driver* driver) {
  constexpr int kOrder = 30;  // the loader draws over the yard and the cars
  eng::GameObject* root = world.create_object("Manipulator");
  root->set_position(at);
  eng::RigidbodyDef2D bd;
  // A kinematic body moves only as code tells it to; forces and collisions with pieces don't push
  // it.
  bd.body_type = eng::RigidbodyType2D::Kinematic;
  bd.freeze_rotation = true;
  bd.gravity_scale = 0;
  root->add_component<eng::Rigidbody2D>(bd);

  // The gantry beam and the trolley riding it (the rail part following the loader's x).
  if (!s.gantry.sprite.path.empty()) {
    // The gantry's centre y is an offset from the rail: with rail_y 15 and a centre y of 0, the
    // beam lies at 15. A copy is changed because the settings are const.
    Loader_picture beam = s.gantry;
    beam.center.y += s.rail_y;
    picture_object(world, "Loader_gantry", beam, nullptr, kOrder - 2);
  }
  eng::GameObject* trolley = world.create_object("Loader_trolley");
  trolley->set_position({at.x, s.rail_y, 0});
  picture_object(world, "Loader_trolley_body", s.trolley, trolley, kOrder + 1);
  std::vector<eng::Handle<eng::GameObject>> wheels;
  for (size_t i = 0; i < s.wheels.size(); ++i) {
    // All wheels share one picture; only the centre differs, taken from the wheels list.
    Loader_picture w = s.wheel;
    w.center = s.wheels[i];
    wheels.emplace_back(picture_object(world, "Loader_wheel" + std::to_string(i), w, trolley, kOrder + 2));
  }
  Loader_picture cable = s.cable;
  cable.center = {0, 0};
  eng::GameObject* cable_obj = picture_object(world, "Loader_cable", cable, nullptr, kOrder - 1);

  // The three forms.
  auto make_form = [&](const char* name, const char* object_name, std::vector<eng::Handle<eng::Collider2D>>& colliders,
                       std::vector<eng::GameObject*>* pictures) {
    eng::GameObject* form = world.create_object(object_name, root);
    form->set_local_position({0, 0, 0});
    const Loader_form* f = s.form(name);
    // A form absent from the settings still yields an empty object, so Manipulator gets an object
    // for each form.
    if (!f) return form;
    for (size_t i = 0; i < f->pictures.size(); ++i) {
      eng::GameObject* p = picture_object(world, std::string(object_name) + "_art" + std::to_string(i), f->pictures[i], form, kOrder);
      if (pictures) pictures->push_back(p);
    }
    for (size_t i = 0; i < f->colliders.size(); ++i) {
      // Each collider gets its own child object, whose local position carries the box's centre.
      eng::GameObject* c = world.create_object(std::string(object_name) + "_collider" + std::to_string(i), form);
      c->set_local_position({f->colliders[i].center.x, f->colliders[i].center.y, 0});
      eng::BoxColliderDef2D d;
      d.size = f->colliders[i].size;
      colliders.emplace_back(c->add_component<eng::BoxCollider2D>(d));
    }
    return form;
  };
  std::vector<eng::Handle<eng::Collider2D>> grip_c, bucket_c, hose_c;
  std::vector<eng::GameObject*> bucket_art;
  eng::GameObject* grip = make_form("gripper", "Gripper", grip_c, nullptr);
  eng::GameObject* bucket = make_form("bucket", "Bucket", bucket_c, &bucket_art);
  eng::GameObject* hose = make_form("hose", "Hose", hose_c, nullptr);
  eng::GameObject* chute = s.chute.sprite.path.empty() ? nullptr : picture_object(world, "Chute_art", s.chute, bucket, kOrder);

  // Streams: one per liquid cargo under the hose, the small-bulk one under the chute.
  std::vector<eng::Handle<LiquidCargo>> liquids;
  for (const Loader_liquid& l : s.liquids) {
    eng::GameObject* holder = world.create_object("Liquid_" + std::to_string(l.id_cargo), hose);
    auto* lc = holder->add_component<LiquidCargo>();
    // Ties the stream to its cargo record, so the right liquid can be told from the others under
    // the same hose.
    lc->id_cargo = l.id_cargo;
    eng::ParticleSystem* flow = stream(world, "Stream", holder, s.pour_point, l.color, s.stream_sprite.path);
    // A liquid runs as a thick stream of drops.
    flow->start_size = {0.3f, 0.45f};
    flow->rate_over_time = 90;
    lc->particleSystems.emplace_back(flow);
    // Liquid holders start switched off, so a holder must be made active as well as its stream
    // started before anything pours.
    holder->set_active(false);
    liquids.emplace_back(lc);
  }
  eng::ParticleSystem* small = stream(world, "SmallBulk_stream", bucket, s.chute_point, s.small_bulk_tint, "");
  small->start_size = {0.18f, 0.3f};
  small->rate_over_time = 45;
  small->game_object().add_component<ParticleCargoBulk>()->particle = small;

  // The gripper's cargo zone: a sensor pieces learn of, pushing nothing.
  eng::GameObject* zone = world.create_object("CargoZone", root);
  zone->set_local_position({s.cargo_zone.center.x, s.cargo_zone.center.y, 0});
  eng::BoxColliderDef2D zd;
  zd.size = s.cargo_zone.size;
  zd.is_trigger = true;
  auto* zone_box = zone->add_component<eng::BoxCollider2D>(zd);
  zone->set_layer(2);  // "Ignore Raycast": the pick-up rays never stop on it

  auto sound = [&](const char* name) {
    eng::GameObject* o = world.create_object(name, root);
    auto* a = o->add_component<eng::AudioSource>();
    a->loop = true;
    return a;
  };

  Manipulator* m = root->add_component<Manipulator>();
  m->Manipulator_go = grip;
  m->Bulk_go = bucket;
  m->Liquid_go = hose;
  m->Manipulator_collider = grip_c;
  m->Bulk_Collider = bucket_c;
  m->liquid_collider = hose_c;
  // Only the first bucket picture is handed over; without pictures, as in the built-in values,
  // BucketArt keeps its default.
  if (!bucket_art.empty()) m->BucketArt = bucket_art.front();
  m->ChuteArt = chute;
  m->Train_Car_Manager = driver;
  m->MoveSpeed = s.MoveSpeed;
  m->MoveSpeedBulk = s.MoveSpeedBulk;
  m->MoveSpeedLiquid = s.MoveSpeedLiquid;
  m->horizontal = trolley;
  m->Wheels = wheels;
  m->wheels_radius = s.wheels_radius;
  m->smallBulk_paricle_system = small;
  m->Liquids = liquids;
  m->MoveSound = sound("MoveSound");
  m->BulkSound = sound("BulkSound");
  m->LiquidSound = sound("LiquidSound");
  m->VolumeMoveSound = s.VolumeMoveSound;
  m->PitchMoveSound = s.PitchMoveSound;
  m->cargoZone = zone_box;
  m->speedAnim = s.speedAnim;
  m->cargoLayer = kLayerCargo;
  m->Cable = cable_obj;
  // Turns centre and size into corners: centre (0, 8) with size (80, 10) gives (-40, 3) to (40,
  // 13).
  const eng::Vec2 half = s.move_area.size * 0.5f;
  m->moveAreaMin = s.move_area.center - half;
  m->moveAreaMax = s.move_area.center + half;
  return m;
}

eng::GameObject* make_yard_piece(eng::World& world, const Loader_content& c, const Cargo_data_sm& cargo, int32_t id_cargo,
                                 eng::Vec3 position, float rotation, eng::GameObject* parent) {
  Cargo_data_sm::Piece piece = cargo.Instantiate(id_cargo, position, eng::Quat::from_z_degrees(rotation), true);
  const Piece_shape* shape = c.piece(id_cargo);
  // The picture and Cargo_type from the factory; the body and the shape from the yard's entry.
  Cargo_data_sm::Piece bare = piece;
  // Physics is turned off in the copy given to the factory, because the collider and the body are
  // added below. The mass is still read from the untouched `piece`.
  bare.physics = false;
  // The picture from the yard's entry replaces the cargo record's own; with no entry or an empty
  // path, the record's picture stays.
  if (shape && !shape->sprite.path.empty()) bare.templ = shape->sprite;
  eng::GameObject* o = make_cargo_piece(world, bare, parent);
  const eng::Vec2 size = shape ? shape->size : eng::Vec2{kCargoPieceSize, kCargoPieceSize};
  if (auto* sr = o->get_component<eng::SpriteRenderer>()) {
    sr->size = size;
    // Below the loader's base order of 30, so a piece is drawn behind the gripper that holds it.
    sr->order_in_layer = 20;
  }
  if (shape && shape->outline.size() >= 3) {
    eng::PolygonColliderDef2D d;
    d.points = shape->outline;
    o->add_component<eng::PolygonCollider2D>(d);
  } else {
    eng::BoxColliderDef2D d;
    // Slightly smaller than the picture: a piece 1.5 wide gets a box 1.41 wide.
    d.size = size * 0.94f;
    o->add_component<eng::BoxCollider2D>(d);
  }
  eng::RigidbodyDef2D body;
  // A dynamic body needs a mass above 0, so a record with zero or negative mass gets a tiny one.
  body.mass = piece.mass > 0 ? piece.mass : 0.0001f;
  o->add_component<eng::Rigidbody2D>(body);
  return o;
}

}  // namespace rh
