// "PhysicsRig" (developer build only): the 2D physics to look at. A small car drives itself
// along a waving line laid in pieces, throwing sparks from its rear wheel; beside the line hang
// a pendulum on a hinge, a chain on springs and a ball on a rope; a welded pair, a stack of
// crates and a concave block fall; a ramp is mirrored. When the car reaches the trigger zone
// a burst goes up and an object "PhysicsRig_ZoneHit" appears (for scripts).
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "game/scenes/Scenes.h"

namespace rh::scenes {

namespace {

using namespace eng;

// The studio palette.
constexpr Color kInk{0.137f, 0.149f, 0.169f};
constexpr Color kSteel{0.353f, 0.373f, 0.4f};
constexpr Color kLight{0.914f, 0.925f, 0.937f};
constexpr Color kShade{0.769f, 0.788f, 0.812f};
constexpr Color kGreen{0.247f, 0.561f, 0.31f};
constexpr Color kBlue{0.184f, 0.435f, 0.659f};
constexpr Color kRed{0.722f, 0.263f, 0.184f};
constexpr Color kBrown{0.478f, 0.31f, 0.165f};
constexpr Color kGold{0.831f, 0.627f, 0.09f};
constexpr Color kLamp{1.0f, 0.878f, 0.541f};
constexpr Color kEarth{0.36f, 0.29f, 0.2f};
constexpr Color kGrass{0.42f, 0.56f, 0.26f};

float ground_height(float x) { return 1.2f * std::sin(x / 7.0f) + 0.4f * std::sin(x / 2.3f); }

SpriteShape* draw_polygon(GameObject* o, std::vector<Vec2> pts, Color color, int order = 0) {
  auto* shape = o->add_component<SpriteShape>();
  shape->set_points(std::move(pts));
  shape->color = color;
  shape->order_in_layer = order;
  return shape;
}

std::vector<Vec2> box_points(Vec2 size) {
  Vec2 h = size * 0.5f;
  return {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
}

std::vector<Vec2> circle_points(float r, int n = 24) {
  std::vector<Vec2> p;
  for (int i = 0; i < n; ++i) {
    float a = 2.0f * kPi * float(i) / float(n);
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

// A crate: a dark frame with a lighter face and a cross brace, so its turning shows.
Rigidbody2D* crate(Scene& scene, const char* name, Vec2 at, Vec2 size, Color face, float mass = 1.0f) {
  GameObject* o = scene.create_object(name);
  o->set_position({at.x, at.y, 0});
  draw_polygon(o, box_points(size), kInk, 10);
  GameObject* inner = scene.create_object("face", o);
  draw_polygon(inner, box_points(size - Vec2{0.12f, 0.12f}), face, 11);
  GameObject* brace = scene.create_object("brace", o);
  brace->set_local_rotation(std::atan2(size.y, size.x) * kRad2Deg);
  draw_polygon(brace, box_points({std::sqrt(size.x * size.x + size.y * size.y) - 0.2f, 0.08f}), kInk, 12);
  BoxColliderDef2D bd;
  bd.size = size;
  o->add_component<BoxCollider2D>(bd);
  RigidbodyDef2D rd;
  rd.mass = mass;
  return o->add_component<Rigidbody2D>(rd);
}

Rigidbody2D* wheel(Scene& scene, const char* name, Vec2 at, float r, std::shared_ptr<PhysicsMaterial2D> rubber) {
  GameObject* o = scene.create_object(name);
  o->set_position({at.x, at.y, 0});
  draw_polygon(o, circle_points(r), kInk, 20);
  GameObject* rim = scene.create_object("rim", o);
  draw_polygon(rim, circle_points(r * 0.62f), kSteel, 21);
  for (int k = 0; k < 3; ++k) {
    GameObject* spoke = scene.create_object("spoke", o);
    spoke->set_local_rotation(float(k) * 60.0f);
    draw_polygon(spoke, box_points({r * 1.2f, 0.07f}), kShade, 22);
  }
  GameObject* hub = scene.create_object("hub", o);
  draw_polygon(hub, circle_points(r * 0.16f, 12), kLamp, 23);
  CircleColliderDef2D cd;
  cd.radius = r;
  cd.material = std::move(rubber);
  o->add_component<CircleCollider2D>(cd);
  RigidbodyDef2D rd;
  rd.mass = 0.4f;
  return o->add_component<Rigidbody2D>(rd);
}

// Fires a burst and leaves a marker object once the car's body enters.
struct ZoneWatcher : Component {
  ParticleSystem* burst = nullptr;
  bool hit = false;
  void on_trigger_enter(Collider2D& other) override {
    if (hit || other.game_object().name() != "PhysicsRig_Car") return;
    hit = true;
    if (burst) burst->emit(120);
    world().create_object("PhysicsRig_ZoneHit");
    log_info("PhysicsRig: the car reached the zone at x {:.1f}", other.game_object().position().x);
  }
};

}  // namespace

void build_PhysicsRig(Scene& scene) {
  auto rubber = std::make_shared<PhysicsMaterial2D>("rubber", 1.0f, 0.05f);
  auto ice = std::make_shared<PhysicsMaterial2D>("ice", 0.02f);

  // Sky and far hills.
  GameObject* cam = scene.create_object("Main Camera");
  cam->set_tag("MainCamera");
  cam->set_position({0, 2, -10});
  auto* camera = cam->add_component<Camera>();
  camera->background = {0.62f, 0.8f, 0.88f, 1};
  GameObject* hills = scene.create_object("hills", cam);
  hills->set_local_position({0, -3, 10});
  std::vector<Vec2> hill = {{-40, -20}};
  for (int i = 0; i <= 40; ++i) hill.push_back({-40 + 2.0f * float(i), 2.5f + 1.5f * std::sin(float(i) * 0.7f)});
  hill.push_back({40, -20});
  draw_polygon(hills, hill, {0.55f, 0.7f, 0.62f, 1}, -100);

  // The line: pieces of 12 units laid end to end, each with earth below its edge.
  for (int piece = 0; piece < 30; ++piece) {
    float x0 = -24.0f + 12.0f * float(piece);
    std::vector<Vec2> top;
    for (int k = 0; k <= 24; ++k) {
      float x = x0 + 0.5f * float(k);
      top.push_back({x, ground_height(x)});
    }
    GameObject* o = scene.create_object("Ground_" + std::to_string(piece));
    EdgeColliderDef2D ed;
    ed.points = top;
    ed.material = rubber;
    o->add_component<EdgeCollider2D>(ed);
    std::vector<Vec2> earth = top;
    earth.push_back({top.back().x, -12});
    earth.push_back({top.front().x, -12});
    draw_polygon(o, earth, kEarth, -10);
    GameObject* grass = scene.create_object("grass", o);
    std::vector<Vec2> strip = top;
    for (auto it = top.rbegin(); it != top.rend(); ++it) strip.push_back({it->x, it->y - 0.25f});
    draw_polygon(grass, strip, kGrass, -9);
  }

  // The car: a body on two wheels with sprung, motor-driven wheel joints (negative speed
  // drives towards +x).
  Rigidbody2D* body = crate(scene, "PhysicsRig_Car", {-18, ground_height(-18) + 1.6f}, {3.0f, 0.8f}, kGreen, 3.0f);
  GameObject* cab = scene.create_object("cab", &body->game_object());
  cab->set_local_position({-0.6f, 0.75f, 0});
  draw_polygon(cab, box_points({1.2f, 0.7f}), kInk, 8);
  GameObject* glass = scene.create_object("glass", cab);
  draw_polygon(glass, box_points({0.95f, 0.45f}), {0.624f, 0.827f, 0.902f, 1}, 9);
  for (int i = 0; i < 2; ++i) {
    float dx = i == 0 ? -1.05f : 1.05f;
    Vec2 p = body->game_object().position().xy() + Vec2{dx, -0.75f};
    Rigidbody2D* w = wheel(scene, i == 0 ? "PhysicsRig_RearWheel" : "PhysicsRig_FrontWheel", p, 0.45f, rubber);
    WheelJointDef2D jd;
    jd.connected_body = w;
    jd.anchor = {dx, -0.75f};
    jd.suspension = {0.7f, 4.0f, 90.0f};
    jd.use_motor = true;
    jd.motor = {-600.0f, 150.0f};
    body->game_object().add_component<WheelJoint2D>(jd);
  }
  // Sparks from under the rear wheel, left behind in the world.
  GameObject* sparks = scene.create_object("sparks", &body->game_object());
  sparks->set_local_position({-1.4f, -1.1f, 0});
  sparks->set_local_rotation(60);
  auto* ps = sparks->add_component<ParticleSystem>();
  ps->simulation_space = ParticleSpace::world;
  ps->rate_over_time = 40;
  ps->start_lifetime = {0.3f, 0.7f};
  ps->start_speed = {2, 5};
  ps->start_size = {0.06f, 0.12f};
  ps->start_color = kLamp;
  ps->start_color_alt = kGold;
  ps->gravity_modifier = 0.6f;
  ps->render_mode = ParticleRenderMode::stretched;
  ps->speed_scale = 0.05f;
  ps->color_over_lifetime = true;
  ps->color_at_death = {1, 0.4f, 0.1f, 0};
  ps->order_in_layer = 30;

  auto* rig = cam->add_component<FollowCamera>();
  rig->target = &body->game_object();
  rig->offset = {5, 1.5f};
  rig->orthographic_size = 7.5f;
  rig->damping = {0.3f, 0.6f};

  // A pendulum on a hinge: a steel arm swinging from a post above the line.
  GameObject* post = scene.create_object("PhysicsRig_Post");
  post->set_position({-8, 6.5f, 0});
  draw_polygon(post, circle_points(0.2f, 12), kInk, 5);
  RigidbodyDef2D still;
  still.body_type = RigidbodyType2D::Static;
  auto* post_body = post->add_component<Rigidbody2D>(still);
  Rigidbody2D* arm = crate(scene, "PhysicsRig_Pendulum", {-6.5f, 6.5f}, {3.0f, 0.3f}, kRed, 1.0f);
  HingeJointDef2D hd;
  hd.connected_body = post_body;
  hd.anchor = {-1.5f, 0};
  arm->game_object().add_component<HingeJoint2D>(hd);

  // A chain of three crates on springs under a beam, and a ball on a rope.
  GameObject* beam = scene.create_object("beam");
  beam->set_position({2, 7.5f, 0});
  draw_polygon(beam, box_points({6, 0.3f}), kSteel, 5);
  beam->add_component<BoxCollider2D>(BoxColliderDef2D{{{0, 0}, false, nullptr}, {6, 0.3f}});
  auto* beam_body = beam->add_component<Rigidbody2D>(still);
  Rigidbody2D* above = beam_body;
  for (int i = 0; i < 3; ++i) {
    Rigidbody2D* link = crate(scene, "link", {0.5f, 6.2f - 1.3f * float(i)}, {0.7f, 0.7f}, kBlue, 0.5f);
    SpringJointDef2D sd;
    sd.connected_body = above;
    sd.anchor = {0, 0.35f};
    sd.connected_anchor = above == beam_body ? Vec2{-1.5f, -0.15f} : Vec2{0, -0.35f};
    sd.frequency = 2.5f;
    sd.damping_ratio = 0.2f;
    link->game_object().add_component<SpringJoint2D>(sd);
    above = link;
  }
  GameObject* ball = scene.create_object("ball");
  ball->set_position({5.5f, 5.0f, 0});
  draw_polygon(ball, circle_points(0.35f), kGold, 10);
  ball->add_component<CircleCollider2D>(CircleColliderDef2D{{}, 0.35f});
  auto* ball_body = ball->add_component<Rigidbody2D>();
  ball_body->set_velocity({4, 0});
  DistanceJointDef2D dd;
  dd.connected_body = beam_body;
  dd.connected_anchor = {2.5f, -0.15f};
  dd.max_distance_only = true;
  ball->add_component<DistanceJoint2D>(dd);

  // A welded pair and a stack of crates, waiting on the line for the car.
  Rigidbody2D* a = crate(scene, "welded_a", {12, ground_height(12) + 3.0f}, {1.0f, 1.0f}, kBrown, 0.3f);
  Rigidbody2D* b = crate(scene, "welded_b", {12.9f, ground_height(12) + 3.6f}, {0.8f, 0.8f}, kGold, 0.2f);
  FixedJointDef2D fd;
  fd.connected_body = a;
  b->game_object().add_component<FixedJoint2D>(fd);
  for (int i = 0; i < 4; ++i)
    crate(scene, "stack", {22.0f + 0.05f * float(i), ground_height(22) + 0.6f + 0.85f * float(i)}, {0.8f, 0.8f},
          i % 2 ? kLight : kShade, 0.15f);

  // A concave block (an L), split into convex pieces by the collider.
  GameObject* ell = scene.create_object("ell");
  ell->set_position({30, ground_height(30) + 4, 0});
  ell->set_rotation(20);
  std::vector<Vec2> l_outline = {{0, 0}, {1.8f, 0}, {1.8f, 0.6f}, {0.6f, 0.6f}, {0.6f, 1.8f}, {0, 1.8f}};
  draw_polygon(ell, l_outline, kRed, 10);
  PolygonColliderDef2D pd;
  pd.points = l_outline;
  ell->add_component<PolygonCollider2D>(pd);
  ell->add_component<Rigidbody2D>()->set_mass(0.3f);

  // A mirrored ramp (scale x −1) with an icy ball rolling down it.
  GameObject* ramp = scene.create_object("ramp");
  ramp->set_position({-14, 7, 0});
  ramp->set_local_scale({-1, 1, 1});
  std::vector<Vec2> slope = {{-3, 1.5f}, {0, 0}, {2, -0.4f}};
  EdgeColliderDef2D rd;
  rd.points = slope;
  ramp->add_component<EdgeCollider2D>(rd);
  std::vector<Vec2> plank = slope;
  for (auto it = slope.rbegin(); it != slope.rend(); ++it) plank.push_back({it->x, it->y - 0.2f});
  draw_polygon(ramp, plank, kSteel, 5);
  GameObject* puck = scene.create_object("puck");
  puck->set_position({-16.5f, 8.8f, 0});
  draw_polygon(puck, circle_points(0.3f), kLight, 10);
  CircleColliderDef2D pc;
  pc.radius = 0.3f;
  pc.material = ice;
  puck->add_component<CircleCollider2D>(pc);
  puck->add_component<Rigidbody2D>();

  // The trigger zone: a lamp-coloured gate the car drives through.
  GameObject* zone = scene.create_object("PhysicsRig_Zone");
  zone->set_position({40, ground_height(40) + 2.0f, 0});
  draw_polygon(zone, box_points({0.25f, 4}), kGold, 4);
  BoxColliderDef2D zd;
  zd.size = {1.0f, 4.0f};
  zd.is_trigger = true;
  zone->add_component<BoxCollider2D>(zd);
  auto* watcher = zone->add_component<ZoneWatcher>();
  GameObject* burst = scene.create_object("burst", zone);
  burst->set_local_position({0, 2, 0});
  auto* confetti = burst->add_component<ParticleSystem>();
  confetti->play_on_awake = false;
  confetti->rate_over_time = 0;
  confetti->start_lifetime = {0.8f, 1.6f};
  confetti->start_speed = {3, 7};
  confetti->start_size = {0.1f, 0.2f};
  confetti->start_color = kRed;
  confetti->start_color_alt = kBlue;
  confetti->cone_angle = 50;
  confetti->gravity_modifier = 0.8f;
  confetti->simulation_space = ParticleSpace::world;
  confetti->max_particles = 400;
  confetti->order_in_layer = 40;
  watcher->burst = confetti;
}

}  // namespace rh::scenes
