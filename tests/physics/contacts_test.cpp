// Contact calls: order, stays while asleep, exits on disable and destroy, nothing to disabled
// or destroyed components, handlers that destroy, triggers, layers, materials, ray casts.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "engine/physics/convex_split.h"
#include "stage.h"

namespace physics_test {
namespace {

struct Drop {
  Stage s;
  std::vector<std::string> log;
  Recorder* ground_rec;
  Recorder* box_rec;
  Rigidbody2D* box;
  EdgeCollider2D* ground;
  Drop() {
    ground = s.line("ground", {{-10, 0}, {10, 0}});
    ground_rec = ground->game_object().add_component<Recorder>();
    ground_rec->log = &log;
    box = s.box("box", {0, 0.7f});
    box_rec = box->game_object().add_component<Recorder>();
    box_rec->log = &log;
  }
};

TEST(PhysicsContacts, EnterThenStayEveryStepThenExit) {
  Drop d;
  d.s.seconds(0.5);
  ASSERT_GE(d.log.size(), 4u);
  // First touch: one enter each, before any stay.
  EXPECT_EQ(count_of(d.log, "ground.enter:box"), 1);
  EXPECT_EQ(count_of(d.log, "box.enter:ground"), 1);
  auto first_stay = std::find(d.log.begin(), d.log.end(), "box.stay:ground");
  auto enter = std::find(d.log.begin(), d.log.end(), "box.enter:ground");
  EXPECT_LT(enter, first_stay);
  // Then asleep: still one stay per side and step.
  d.s.seconds(2.0);
  ASSERT_TRUE(d.box->is_sleeping());
  d.log.clear();
  d.s.steps(10);
  EXPECT_EQ(count_of(d.log, "box.stay:ground"), 10);
  EXPECT_EQ(count_of(d.log, "ground.stay:box"), 10);
  EXPECT_EQ(d.log.size(), 20u);
  // Lifted off by code: exit, once, and nothing more.
  d.log.clear();
  d.box->game_object().set_position({0, 5, 0});
  d.s.steps(3);
  EXPECT_EQ(d.log, (std::vector<std::string>{"ground.exit:box", "box.exit:ground"}) );
}

TEST(PhysicsContacts, CollisionCarriesNormalPointsAndBodies) {
  Drop d;
  Collision2D seen;
  int points = 0;
  struct Probe : Component {
    std::function<void(const Collision2D&)> f;
    void on_collision_enter(const Collision2D& c) override { f(c); }
  };
  auto* probe = d.box->game_object().add_component<Probe>();
  Vec2 normal;
  probe->f = [&](const Collision2D& c) {
    seen = c;
    points = c.contact_count();
    if (points) normal = c.contact(0).normal;
  };
  d.s.seconds(0.5);
  EXPECT_EQ(seen.other_rigidbody, d.box);
  EXPECT_EQ(seen.rigidbody, nullptr);  // the ground is static
  EXPECT_EQ(seen.collider, d.ground);
  EXPECT_EQ(points, 2);
  EXPECT_NEAR(normal.y, 1.0f, 1e-3f);  // from the ground towards the box
  EXPECT_NEAR(seen.relative_velocity.y, 1.96f, 0.1f);  // the ground "rises" at the box as it lands
}

TEST(PhysicsContacts, ExitOnDisableAndOnDestroy) {
  {
    Drop d;
    d.s.seconds(0.5);
    d.log.clear();
    d.box->game_object().get_component<BoxCollider2D>()->set_enabled(false);
    // At once, not a step later.
    EXPECT_EQ(d.log, (std::vector<std::string>{"ground.exit:box", "box.exit:ground"}));
    d.log.clear();
    d.s.steps(5);
    EXPECT_TRUE(d.log.empty());
  }
  {
    Drop d;
    d.s.seconds(0.5);
    d.log.clear();
    d.s.world.destroy(&d.box->game_object());
    d.s.steps(1);  // the destroy happens at the end of this frame
    // The box's own recorder was destroyed with it: only the ground hears the exit.
    EXPECT_EQ(count_of(d.log, "ground.exit:box"), 1);
    EXPECT_EQ(count_of(d.log, "box.exit:ground"), 0);
    d.log.clear();
    d.s.steps(5);
    EXPECT_TRUE(d.log.empty());
  }
  {
    Drop d;  // a whole body switched off, and a body no longer simulated
    d.s.seconds(0.5);
    d.log.clear();
    d.box->set_simulated(false);
    EXPECT_EQ(count_of(d.log, "ground.exit:box"), 1);
    d.box->set_simulated(true);
    d.s.steps(2);
    EXPECT_EQ(count_of(d.log, "ground.enter:box"), 1);
    d.log.clear();
    d.box->set_enabled(false);
    EXPECT_EQ(count_of(d.log, "ground.exit:box"), 1);
  }
}

TEST(PhysicsContacts, NothingReachesADisabledComponent) {
  Drop d;
  d.box_rec->set_enabled(false);
  d.s.seconds(0.5);
  EXPECT_EQ(count_of(d.log, "box.enter:ground"), 0);
  EXPECT_EQ(count_of(d.log, "box.stay:ground"), 0);
  EXPECT_EQ(count_of(d.log, "ground.enter:box"), 1);
  d.box_rec->set_enabled(true);
  d.s.steps(1);
  EXPECT_EQ(count_of(d.log, "box.stay:ground"), 1);  // it comes in on the pair's stays
}

TEST(PhysicsContacts, HandlerMayDestroyTheOtherObject) {
  // Both sides destroy the other on enter; whichever is told first wins, and the destroyed
  // one hears nothing more, in this step or later.
  Drop d;
  std::string destroyed;
  int calls_after_destroy = 0;
  auto destroy_other = [&](GameObject& self) {
    return [&](const std::string& kind, GameObject& other) {
      if (self.name() == destroyed) ++calls_after_destroy;
      if (kind == "enter" && destroyed.empty()) {
        d.s.world.destroy(&other);
        destroyed = other.name();
      }
    };
  };
  d.box_rec->also = destroy_other(d.box->game_object());
  d.ground_rec->also = destroy_other(d.ground->game_object());
  d.s.seconds(1.0);
  EXPECT_EQ(count_of(d.log, "box.enter:ground") + count_of(d.log, "ground.enter:box"), 1);
  EXPECT_EQ(calls_after_destroy, 0);
  // The survivor heard the exit when the other went.
  EXPECT_EQ(count_of(d.log, "box.exit:ground") + count_of(d.log, "ground.exit:box"), 1);
}

TEST(PhysicsContacts, HandlerMayDisableTheOtherCollider) {
  Drop d;
  d.ground_rec->also = [&](const std::string& kind, GameObject&) {
    if (kind == "enter") d.box->game_object().get_component<BoxCollider2D>()->set_enabled(false);
  };
  d.s.seconds(0.5);
  // The pair parts inside the delivery: its exit follows in the same delivery.
  EXPECT_EQ(count_of(d.log, "ground.exit:box"), 1);
  EXPECT_EQ(count_of(d.log, "ground.stay:box"), 0);
}

TEST(PhysicsContacts, TriggersReportToColliderAndBodyObjects) {
  Stage s;
  std::vector<std::string> log;
  GameObject* zone = s.object("zone", {0, 0});
  BoxColliderDef2D zd;
  zd.size = {2, 2};
  zd.is_trigger = true;
  zone->add_component<BoxCollider2D>(zd);
  zone->add_component<Recorder>()->log = &log;
  // A body whose collider sits on a child object: both objects hear.
  GameObject* body = s.object("body", {0, 3});
  GameObject* part = s.object("part", {}, body);
  part->add_component<CircleCollider2D>();
  body->add_component<Rigidbody2D>();
  body->add_component<Recorder>()->log = &log;
  part->add_component<Recorder>()->log = &log;
  s.seconds(2.0);  // falls through the zone
  EXPECT_EQ(count_of(log, "zone.trigger_enter:part"), 1);
  EXPECT_EQ(count_of(log, "body.trigger_enter:zone"), 1);
  EXPECT_EQ(count_of(log, "part.trigger_enter:zone"), 1);
  EXPECT_GT(count_of(log, "zone.trigger_stay:part"), 3);
  EXPECT_EQ(count_of(log, "zone.trigger_exit:part"), 1);
  EXPECT_EQ(count_of(log, "body.trigger_exit:zone"), 1);
  // The trigger pushed nothing: the body fell freely (½ g t² ≈ 19.6 in 2 s).
  EXPECT_LT(body->position().y, 3.0f - 15.0f);
}

TEST(PhysicsContacts, LayerMatrixAndMasks) {
  Stage s;
  auto& layers = physics_layers();
  ASSERT_TRUE(layers.set_name(8, "Train"));
  ASSERT_TRUE(layers.set_name(9, "Cargo"));
  EXPECT_FALSE(layers.set_name(32, "Beyond"));
  layers.ignore_collision(8, 9);
  EXPECT_EQ(layers.mask_of({"Train", "Cargo"}), (1u << 8) | (1u << 9));
  EXPECT_EQ(layers.layer_of("Cargo"), 9);

  s.line("ground", {{-10, 0}, {10, 0}});
  Rigidbody2D* cargo = s.box("cargo", {0, 0.5f});
  cargo->game_object().set_layer(9);
  Rigidbody2D* train = s.box("train", {0, 3.0f});
  train->game_object().set_layer(8);
  s.seconds(1.5);
  EXPECT_NEAR(train->position().y, 0.5f, 0.05f);  // fell through the cargo onto the ground
  EXPECT_NEAR(cargo->position().y, 0.5f, 0.05f);

  // A layer changed at run time takes effect on the next step.
  train->game_object().set_position({0, 3, 0});
  train->game_object().set_layer(0);
  s.seconds(1.5);
  EXPECT_NEAR(train->position().y, 1.5f, 0.05f);  // now it rests on the cargo

  auto& physics = physics2d(s.world);
  auto hit = physics.raycast({5, 10}, {0, -1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.game_object()->name(), "ground");
  EXPECT_NEAR(hit.distance, 10.0f, 0.02f);
  hit = physics.raycast({0, 10}, {0, -1}, kInfinity, layers.mask_of({"Cargo"}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->game_object().name(), "cargo");
  EXPECT_FALSE(physics.raycast({0, 10}, {0, -1}, 5.0f));  // too short
  auto all = physics.raycast_all({0, 10}, {0, -1});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].game_object()->name(), "train");
  EXPECT_EQ(all[1].game_object()->name(), "cargo");
  EXPECT_EQ(all[2].game_object()->name(), "ground");
  // "Ignore Raycast" is left out unless asked for.
  cargo->game_object().set_layer(kIgnoreRaycastLayer);
  EXPECT_EQ(physics.raycast_all({0, 10}, {0, -1}).size(), 2u);
}

TEST(PhysicsContacts, RayFromInsideAConcavePolygonHitsItAtDistanceZero) {
  Stage s;
  GameObject* o = s.object("ell", {0, 0});
  PolygonColliderDef2D def;
  def.points = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};  // an L
  o->add_component<PolygonCollider2D>(def);
  auto& physics = physics2d(s.world);
  auto hit = physics.raycast({0.5f, 3.0f}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.distance, 0.0f);
  EXPECT_EQ(hit.point, Vec2(0.5f, 3.0f));
  EXPECT_EQ(hit.normal, Vec2(-1, 0));
  // In the notch of the L the ray starts outside and meets the inner wall.
  hit = physics.raycast({3.0f, 3.0f}, {-1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.distance, 2.0f, 0.02f);
  EXPECT_NEAR(hit.normal.x, 1.0f, 1e-3f);
}

TEST(PhysicsContacts, ConcaveOutlinesSplitIntoConvexPiecesOfAtMostEight) {
  auto star = [] {
    std::vector<Vec2> p;
    for (int i = 0; i < 24; ++i) {
      float r = i % 2 ? 1.0f : 3.0f, a = float(i) * kPi / 12.0f;
      p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
  };
  auto circle20 = [] {
    std::vector<Vec2> p;
    for (int i = 19; i >= 0; --i) p.push_back({std::cos(float(i) * kPi / 10), std::sin(float(i) * kPi / 10)});
    return p;  // clockwise
  };
  std::vector<std::vector<Vec2>> outlines = {
      {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, star(), circle20(),
      {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 2}},  // a straight run and a repeat
  };
  for (const auto& outline : outlines) {
    std::vector<std::vector<Vec2>> pieces;
    ASSERT_TRUE(split_convex(outline, 8, pieces));
    float area = 0;
    for (const auto& piece : pieces) {
      EXPECT_LE(piece.size(), 8u);
      EXPECT_GE(piece.size(), 3u);
      for (size_t i = 0; i < piece.size(); ++i) {
        Vec2 a = piece[i], b = piece[(i + 1) % piece.size()], c = piece[(i + 2) % piece.size()];
        EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0f) << "not convex";
      }
      area += twice_signed_area(piece);
    }
    EXPECT_NEAR(area, std::fabs(twice_signed_area(outline)), 1e-3f);
  }
  std::vector<std::vector<Vec2>> none;
  EXPECT_FALSE(split_convex({{0, 0}, {1, 1}}, 8, none));
  EXPECT_TRUE(none.empty());
}

TEST(PhysicsContacts, FrictionChangeReachesARestingContact) {
  Stage s;
  // A 20° slope: friction 1 holds the box (tan 20° ≈ 0.36), 0.05 does not.
  float a = 20.0f * kDeg2Rad;
  EdgeCollider2D* slope = s.line("slope", {{-10 * std::cos(a), -10 * std::sin(a)}, {10 * std::cos(a), 10 * std::sin(a)}});
  auto grip = std::make_shared<PhysicsMaterial2D>("grip", 1.0f);
  slope->set_shared_material(grip);
  GameObject* o = s.object("box", {0, 0.6f});
  o->set_rotation(20);
  BoxColliderDef2D bd;
  bd.material = grip;
  o->add_component<BoxCollider2D>(bd);
  auto* box = o->add_component<Rigidbody2D>();
  s.seconds(2.0);
  Vec2 rest = box->position();
  s.seconds(1.0);
  EXPECT_NEAR((box->position() - rest).length(), 0.0f, 0.01f);
  ASSERT_TRUE(box->is_sleeping());
  grip->set_friction(0.05f);  // mixed: sqrt(0.05 × 0.05) on the touching contact; wakes it
  s.seconds(1.0);
  EXPECT_LT(box->position().x, rest.x - 0.5f);
}

}  // namespace
}  // namespace physics_test
