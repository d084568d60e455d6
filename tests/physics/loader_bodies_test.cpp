// What a loader and a loading yard ask of the physics: a kinematic body driven by velocity
// carrying welded pieces parented to it, pieces released under a moving parent, sensors that
// report every overlap every step (sleeping pieces too) and only to enabled components, rays
// that find every hit under a layer's bit, and a tweened parent taking its bodies along.
#include <gtest/gtest.h>

#include "engine/app/systems.h"
#include "engine/tween/tween.h"
#include "stage.h"

namespace physics_test {
namespace {

constexpr int kCargoLayer = 4;

// A kinematic loader with a gripper box on a child object, and two pieces below it.
struct Crane {
  Stage s;
  Rigidbody2D* loader;
  Rigidbody2D* pieces[2];
  Crane() {
    // The pieces' bodies come first: a body picked up later writes its place before its parent's.
    s.line("ground", {{-20, 0}, {20, 0}});
    for (int i = 0; i < 2; ++i) {
      pieces[i] = s.box("piece" + std::to_string(i), {-0.7f + 1.4f * i, 0.5f}, {1, 1}, 2.0f);
      pieces[i]->game_object().set_layer(kCargoLayer);
    }
    GameObject* o = s.object("loader", {0, 5});
    RigidbodyDef2D bd;
    bd.body_type = RigidbodyType2D::Kinematic;
    loader = o->add_component<Rigidbody2D>(bd);
    GameObject* jaw = s.object("jaw", {0, 4.4f}, o);
    BoxColliderDef2D jd;
    jd.size = {3, 0.2f};
    jaw->add_component<BoxCollider2D>(jd);
  }
  // Welds a piece to the loader where it lies and makes it a child of the loader.
  FixedJoint2D* weld(Rigidbody2D* piece) {
    FixedJointDef2D d;
    d.connected_body = loader;
    auto* j = piece->game_object().add_component<FixedJoint2D>(d);
    piece->set_gravity_scale(0);
    piece->set_collision_detection(CollisionDetectionMode2D::Continuous);
    piece->game_object().set_parent(&loader->game_object());
    return j;
  }
};

TEST(PhysicsLoader, WeldedPiecesFollowAKinematicLoaderAndFallWhenReleased) {
  Crane c;
  c.s.seconds(0.5);
  // Both pieces under the rays, by the cargo layer's bit; the index as a mask finds nothing.
  auto hits = physics2d().raycast_all({-0.7f, 1.2f}, {0, -1}, 1.0f, 1u << kCargoLayer);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].rigidbody, c.pieces[0]);
  EXPECT_TRUE(physics2d().raycast_all({-0.7f, 1.2f}, {0, -1}, 1.0f, kCargoLayer).empty());
  // A ray through both pieces sideways sees each once, nearest first.
  hits = physics2d().raycast_all({-3, 0.5f}, {1, 0}, 10.0f, 1u << kCargoLayer);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].rigidbody, c.pieces[0]);
  EXPECT_EQ(hits[1].rigidbody, c.pieces[1]);

  FixedJoint2D* joints[2] = {c.weld(c.pieces[0]), c.weld(c.pieces[1])};
  // The loader moves up and right by velocity; the held pieces go with it, a step behind at most.
  for (int i = 0; i < 50; ++i) {
    c.loader->set_velocity({2, 1});
    for (auto* p : c.pieces) p->set_velocity({2, 1});
    c.s.steps(1);
  }
  EXPECT_NEAR(c.loader->position().x, 2.0f, 0.05f);
  EXPECT_NEAR(c.pieces[0]->position().x, 1.3f, 0.1f);
  EXPECT_NEAR(c.pieces[0]->position().y, 1.5f, 0.1f);
  // The object shows where the body is: the parent's move is not added on top.
  EXPECT_NEAR(c.pieces[0]->game_object().position().x, c.pieces[0]->position().x, 1e-4f);
  EXPECT_NEAR(c.pieces[1]->game_object().position().y, c.pieces[1]->position().y, 1e-4f);

  // Released: the weld goes off, gravity back; the pieces stay children of the moving loader
  // yet fall on their own and land on the ground.
  for (auto* j : joints) j->set_enabled(false);
  for (auto* p : c.pieces) p->set_gravity_scale(1);
  for (int i = 0; i < 100; ++i) {
    c.loader->set_velocity({-3, 0});
    c.s.steps(1);
  }
  for (auto* p : c.pieces) {
    EXPECT_EQ(p->game_object().parent(), &c.loader->game_object());
    EXPECT_NEAR(p->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(p->game_object().position().x, p->position().x, 1e-4f);
  }
  EXPECT_GT(c.pieces[0]->position().x, 1.0f);  // kept its own way, did not ride back with the loader

  // Switched on again, a weld holds the piece where it is now.
  c.loader->set_velocity({0, 0});
  joints[0]->set_enabled(true);
  c.pieces[0]->set_gravity_scale(0);
  float x0 = c.pieces[0]->position().x;
  for (int i = 0; i < 25; ++i) {
    c.loader->set_velocity({0, 2});
    c.pieces[0]->set_velocity({0, 2});
    c.s.steps(1);
  }
  EXPECT_NEAR(c.pieces[0]->position().x, x0, 0.05f);
  EXPECT_NEAR(c.pieces[0]->position().y, 1.5f, 0.1f);
}

TEST(PhysicsLoader, SensorReportsEveryOverlapEveryStepSleepingPiecesToo) {
  Stage s;
  std::vector<std::string> log;
  s.line("ground", {{-20, 0}, {20, 0}});
  GameObject* zone = s.object("zone", {0, 1});
  BoxColliderDef2D zd;
  zd.size = {6, 2};
  zd.is_trigger = true;
  auto* zone_collider = zone->add_component<BoxCollider2D>(zd);
  auto* rec = zone->add_component<Recorder>();
  rec->log = &log;
  Rigidbody2D* a = s.box("a", {-1, 0.5f});
  Rigidbody2D* b = s.box("b", {1, 0.5f});
  s.seconds(2.0);
  ASSERT_TRUE(a->is_sleeping());
  ASSERT_TRUE(b->is_sleeping());
  log.clear();
  s.steps(5);
  EXPECT_EQ(count_of(log, "zone.trigger_stay:a"), 5);
  EXPECT_EQ(count_of(log, "zone.trigger_stay:b"), 5);

  // A piece's collider switched off: its exit at once, the other's stays go on.
  log.clear();
  a->game_object().get_component<BoxCollider2D>()->set_enabled(false);
  EXPECT_EQ(log, std::vector<std::string>{"zone.trigger_exit:a"});
  s.steps(2);
  EXPECT_EQ(count_of(log, "zone.trigger_stay:b"), 2);
  EXPECT_EQ(count_of(log, "zone.trigger_stay:a"), 0);
  // Carried away by code: exit; back in: enter, then stays.
  log.clear();
  b->game_object().set_position({10, 0.5f, 0});
  s.steps(1);
  EXPECT_EQ(log, std::vector<std::string>{"zone.trigger_exit:b"});
  b->game_object().set_position({1, 0.5f, 0});
  s.steps(3);
  EXPECT_EQ(count_of(log, "zone.trigger_enter:b"), 1);
  EXPECT_EQ(count_of(log, "zone.trigger_stay:b"), 2);
  // A disabled receiver hears nothing, an enabled one on the same object still does.
  auto* other = zone->add_component<Recorder>();
  std::vector<std::string> other_log;
  other->log = &other_log;
  rec->set_enabled(false);
  log.clear();
  s.steps(3);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(count_of(other_log, "zone.trigger_stay:b"), 3);
  // The sensor itself switched off ends the overlap for everyone.
  other_log.clear();
  zone_collider->set_enabled(false);
  EXPECT_EQ(other_log, std::vector<std::string>{"zone.trigger_exit:b"});
}

TEST(PhysicsLoader, KinematicLoaderMeetsACarSensorOnAChildObject) {
  // The hose (a kinematic body, its collider on a child) and a filling place: a sensor on a
  // child of a car's dynamic body, gravity off. Reports reach the loader's body object.
  Stage s;
  std::vector<std::string> log;
  GameObject* car = s.object("car", {0, 0});
  RigidbodyDef2D cd;
  cd.gravity_scale = 0;
  car->add_component<BoxCollider2D>();
  car->add_component<Rigidbody2D>(cd);
  GameObject* place = s.object("place", {0, 2}, car);
  BoxColliderDef2D pd;
  pd.size = {1, 1};
  pd.is_trigger = true;
  place->add_component<BoxCollider2D>(pd);
  GameObject* hose = s.object("hose", {-5, 2});
  RigidbodyDef2D hd;
  hd.body_type = RigidbodyType2D::Kinematic;
  auto* hose_rb = hose->add_component<Rigidbody2D>(hd);
  GameObject* nozzle = s.object("nozzle", {-5, 2}, hose);
  BoxColliderDef2D nd;
  nd.size = {0.4f, 0.4f};
  nozzle->add_component<BoxCollider2D>(nd);
  hose->add_component<Recorder>()->log = &log;
  for (int i = 0; i < 100; ++i) {
    hose_rb->set_velocity({5, 0});
    s.steps(1);
  }
  EXPECT_EQ(count_of(log, "hose.trigger_enter:place"), 1);
  EXPECT_EQ(count_of(log, "hose.trigger_exit:place"), 1);
  EXPECT_GT(count_of(log, "hose.trigger_stay:place"), 1);
}

TEST(PhysicsLoader, TweenedParentTakesItsBodiesAlong) {
  // A car tweened into place with gravity off: its child body goes with it.
  Stage s;
  Systems systems(s.world);
  GameObject* car = s.object("car", {0, 0});
  RigidbodyDef2D kd;
  kd.body_type = RigidbodyType2D::Kinematic;
  car->add_component<Rigidbody2D>(kd);
  GameObject* wheel = s.object("wheel", {1, -0.5f}, car);
  wheel->add_component<CircleCollider2D>();
  RigidbodyDef2D wd;
  wd.gravity_scale = 0;
  auto* wheel_rb = wheel->add_component<Rigidbody2D>(wd);
  s.steps(1);
  tween::move(car, {10, 2, 0}, 1.0f);
  s.seconds(1.2);
  EXPECT_NEAR(wheel_rb->position().x, 11.0f, 1e-3f);
  EXPECT_NEAR(wheel_rb->position().y, 1.5f, 1e-3f);
  EXPECT_NEAR(wheel->position().x, 11.0f, 1e-3f);
}

TEST(PhysicsLoader, SensorsMeetBetweenBodiesThatAreNotDynamic) {
  // Box2D pairs a body only with dynamic ones; a car tweened in as kinematic bodies and the
  // kinematic hose must still meet at its filling place, and a static zone must see the hose.
  Stage s;
  std::vector<std::string> log;
  GameObject* car = s.object("car", {0, 0});
  RigidbodyDef2D kd;
  kd.body_type = RigidbodyType2D::Kinematic;
  car->add_component<Rigidbody2D>(kd);
  GameObject* place = s.object("place", {0, 2}, car);
  BoxColliderDef2D pd;
  pd.size = {1, 1};
  pd.is_trigger = true;
  auto* place_box = place->add_component<BoxCollider2D>(pd);
  GameObject* zone = s.object("zone", {4, 2});  // static, on its own
  zone->add_component<BoxCollider2D>(pd);
  zone->get_component<BoxCollider2D>()->set_is_trigger(true);
  zone->add_component<Recorder>()->log = &log;
  GameObject* wall = s.object("wall", {8, 2});  // static, solid: meets the hose's sensor only
  wall->add_component<BoxCollider2D>();
  GameObject* hose = s.object("hose", {-3, 2});
  auto* hose_rb = hose->add_component<Rigidbody2D>(kd);
  GameObject* nozzle = s.object("nozzle", {-3, 2}, hose);
  BoxColliderDef2D nd;
  nd.size = {0.4f, 0.4f};
  auto* nozzle_box = nozzle->add_component<BoxCollider2D>(nd);
  hose->add_component<Recorder>()->log = &log;
  auto step_to = [&](float x) {
    while (hose_rb->position().x < x) {
      hose_rb->set_velocity({5, 0});
      s.steps(1);
    }
    hose_rb->set_velocity({0, 0});
    s.steps(1);
  };
  step_to(0);
  EXPECT_EQ(count_of(log, "hose.trigger_enter:place"), 1);
  log.clear();
  s.steps(3);
  EXPECT_EQ(count_of(log, "hose.trigger_stay:place"), 3);
  // The place switched off: its exit at once; on again: enter.
  log.clear();
  place_box->set_enabled(false);
  EXPECT_EQ(log, std::vector<std::string>{"hose.trigger_exit:place"});
  place_box->set_enabled(true);
  s.steps(1);
  EXPECT_EQ(count_of(log, "hose.trigger_enter:place"), 1);
  // On to the static zone: the place parts, the zone hears the hose too.
  log.clear();
  step_to(4);
  EXPECT_EQ(count_of(log, "hose.trigger_exit:place"), 1);
  EXPECT_EQ(count_of(log, "zone.trigger_enter:nozzle"), 1);
  EXPECT_EQ(count_of(log, "hose.trigger_enter:zone"), 1);
  // Two solid shapes on bodies that are not dynamic never meet (nothing would push).
  log.clear();
  step_to(8);
  EXPECT_EQ(count_of(log, "hose.enter:wall"), 0);
  EXPECT_EQ(count_of(log, "hose.trigger_enter:wall"), 0);
  // A sensor nozzle does.
  nozzle_box->set_is_trigger(true);
  s.steps(2);
  EXPECT_EQ(count_of(log, "hose.trigger_enter:wall"), 1);
  // The hose's body leaving the simulation ends it at once.
  log.clear();
  hose_rb->set_simulated(false);
  EXPECT_EQ(log, std::vector<std::string>{"hose.trigger_exit:wall"});
}

}  // namespace
}  // namespace physics_test
