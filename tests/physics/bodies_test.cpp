// Bodies on polylines: resting whatever the point order and mirroring, rolling over joined
// pieces, the wheel motor's sign, scale, sleep, transforms set by code and by tweens.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <box2d/box2d.h>

#include "engine/app/systems.h"
#include "stage.h"

namespace physics_test {
namespace {

TEST(PhysicsBodies, BoxAndWheelRestOnAPolylineInEitherOrderAndMirrored) {
  // Uneven segment lengths so that mirroring really moves the vertices.
  const std::vector<Vec2> forward = {{-10, 0}, {-3, 0}, {0.2f, 0}, {4, 0}, {12, 0}};
  struct Case {
    const char* name;
    bool reversed;
    Vec3 parent_scale;
  };
  const Case cases[] = {
      {"left to right", false, {1, 1, 1}},
      {"right to left", true, {1, 1, 1}},
      {"mirrored", false, {-1, 1, 1}},
      {"mirrored, right to left", true, {-1, 1, 1}},
      {"upside down (scale y -1)", false, {1, -1, 1}},
  };
  for (const auto& c : cases) {
    for (bool wheel : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (wheel ? ", wheel" : ", box"));
      Stage s;
      GameObject* parent = s.object("track");
      parent->set_local_scale(c.parent_scale);
      std::vector<Vec2> pts = forward;
      if (c.reversed) std::reverse(pts.begin(), pts.end());
      s.line("line", pts, parent);
      Rigidbody2D* body = wheel ? s.ball("wheel", {0, 2}, 0.5f) : s.box("box", {0, 2});
      s.seconds(2.0);
      // Resting on top: half its height above the line (plus Box2D's skin), not fallen through.
      EXPECT_NEAR(body->position().y, 0.5f, 0.03f);
      EXPECT_NEAR(body->velocity().y, 0.0f, 0.01f);
    }
  }
}

TEST(PhysicsBodies, EdgeIsSolidFromBelowToo) {
  Stage s;
  s.line("ceiling", {{-5, 3}, {5, 3}});
  Rigidbody2D* ball = s.ball("ball", {0, 0}, 0.5f);
  ball->set_velocity({0, 12});
  s.seconds(0.5);
  EXPECT_LT(ball->position().y, 3.0f - 0.45f);
}

// A line that is not a height line (a cup): a ball inside stays in, one thrown at its outer
// wall bounces off, in either point order.
TEST(PhysicsBodies, CupShapedLineHoldsFromInsideAndOutside) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed" : "as drawn");
    Stage s;
    std::vector<Vec2> cup = {{-3, 4}, {-3, 0}, {3, 0}, {3, 4}};
    if (reversed) std::reverse(cup.begin(), cup.end());
    s.line("cup", cup);
    Rigidbody2D* inside = s.ball("inside", {0, 2}, 0.4f);
    inside->set_velocity({15, -5});
    Rigidbody2D* outside = s.ball("outside", {6, 2}, 0.4f);
    outside->set_velocity({-15, 0});
    s.seconds(1.5);
    EXPECT_GT(inside->position().x, -3.0f);
    EXPECT_LT(inside->position().x, 3.0f);
    EXPECT_GT(inside->position().y, 0.0f);
    EXPECT_GT(outside->position().x, 3.0f);
  }
}

// A car driven along 1,000 pieces of a waving line, each piece its own object laid after the
// previous one, against the same car on the same line made as one collider. The joints must
// add nothing: the body's vertical speed follows the one-line run step for step, and changes
// between two steps no more than the bends ask for.
struct WavyRun {
  std::vector<float> vy;  // the body's vertical speed each step
  float end_x = 0;
  float worst_change = 0;
};

WavyRun drive_wavy(bool in_pieces) {
  Stage s;
  const int kPieces = 1000;
  const float kLength = 2.0f;
  auto height = [](float x) { return 0.8f * std::sin(x / 9.0f); };
  std::vector<EdgeCollider2D*> pieces;
  if (in_pieces) {
    for (int i = 0; i < kPieces; ++i) {
      float x0 = float(i) * kLength;
      pieces.push_back(s.line("piece" + std::to_string(i), {{x0, height(x0)}, {x0 + 1, height(x0 + 1)}, {x0 + 2, height(x0 + 2)}}));
    }
  } else {
    std::vector<Vec2> all;
    for (int k = 0; k <= kPieces * 2; ++k) all.push_back({float(k), height(float(k))});
    s.line("line", all);
  }
  Stage::Car car = s.car({5, height(5) + 1.2f});
  s.seconds(1.0);  // settle on the suspension
  // Each piece took its neighbours' points as ghost vertices, both chains, both ends.
  for (size_t i = 0; i + 1 < pieces.size(); i += 333) {
    auto* a = static_cast<b2ChainShape*>(pieces[i]->fixtures()[0]->GetShape());
    auto* b = static_cast<b2ChainShape*>(pieces[i + 1]->fixtures()[0]->GetShape());
    auto* back = static_cast<b2ChainShape*>(pieces[i]->fixtures()[1]->GetShape());
    float joint = float(i + 1) * kLength;
    EXPECT_NEAR(a->m_nextVertex.x, joint + 1, 1e-3f);
    EXPECT_NEAR(a->m_nextVertex.y, height(joint + 1), 1e-3f);
    EXPECT_NEAR(b->m_prevVertex.x, joint - 1, 1e-3f);
    EXPECT_EQ(back->m_prevVertex, a->m_nextVertex);
  }
  for (auto* j : car.joints) j->set_motor({-1400.0f, 400.0f});
  WavyRun run;
  float last_vy = car.body->velocity().y;
  for (int step = 0; step < 20000 && car.body->position().x < float(kPieces) * kLength - 20.0f; ++step) {
    s.steps(1);
    float vy = car.body->velocity().y;
    run.vy.push_back(vy);
    if (car.body->position().x > 20.0f) run.worst_change = std::max(run.worst_change, std::fabs(vy - last_vy));
    last_vy = vy;
    if (car.body->position().y < height(car.body->position().x)) {
      ADD_FAILURE() << "fell through at x " << car.body->position().x;
      break;
    }
  }
  run.end_x = car.body->position().x;
  return run;
}

TEST(PhysicsBodies, WheelRollsAlongAThousandJoinedPiecesWithoutAJolt) {
  WavyRun one = drive_wavy(false);
  WavyRun pieces = drive_wavy(true);
  EXPECT_GT(pieces.end_x, 2000.0f - 21.0f) << "the car did not get to the end";
  ASSERT_EQ(pieces.vy.size(), one.vy.size());
  float apart = 0;
  for (size_t i = 0; i < one.vy.size(); ++i) apart = std::max(apart, std::fabs(pieces.vy[i] - one.vy[i]));
  EXPECT_LT(apart, 0.01f);
  // Bound: 0.15 units/s between two steps (7.5 units/s²), the suspension working the bends.
  EXPECT_LT(pieces.worst_change, 0.15f);
}

TEST(PhysicsBodies, NegativeMotorSpeedDrivesTowardsPlusX) {
  for (float speed : {-360.0f, 360.0f}) {
    SCOPED_TRACE(speed);
    Stage s;
    s.line("ground", {{-50, 0}, {50, 0}});
    Stage::Car car = s.car({0, 1.2f});
    s.seconds(0.5);
    for (auto* j : car.joints) j->set_motor({speed, 200.0f});
    s.seconds(2.0);
    float x = car.body->position().x;
    if (speed < 0) EXPECT_GT(x, 2.0f);
    else EXPECT_LT(x, -2.0f);
    // The wheel speed reads back in degrees per second with the motor's sign.
    EXPECT_NEAR(car.joints[0]->joint_speed(), speed, 20.0f);
    EXPECT_NEAR(car.wheels[0]->angular_velocity(), speed, 20.0f);
  }
}

TEST(PhysicsBodies, ExplicitMassAndMirroredChildCollider) {
  Stage s;
  GameObject* o = s.object("body", {0, 5});
  o->set_local_scale({-2, 1, 1});
  GameObject* child = s.object("part", {}, o);
  child->set_local_position({1, 0, 0});  // mirrored: lies at world x −2
  BoxColliderDef2D bd;
  bd.size = {1, 1};
  child->add_component<BoxCollider2D>(bd);
  RigidbodyDef2D rd;
  rd.mass = 7.0f;
  auto* rb = o->add_component<Rigidbody2D>(rd);
  s.world.step(0);  // nothing stepped, but queries build the body
  ASSERT_NE(rb->b2_body(), nullptr);
  EXPECT_FLOAT_EQ(rb->b2_body()->GetMass(), 7.0f);
  EXPECT_NEAR(rb->world_center_of_mass().x, -2.0f, 1e-4f);
  EXPECT_EQ(physics2d(s.world).overlap_point({-2.0f, 5.0f}), child->get_component<Collider2D>());
  EXPECT_EQ(physics2d(s.world).overlap_point({2.0f, 5.0f}), nullptr);
  // 2 × 1 after scaling: it reaches from x −3 to −1.
  EXPECT_NE(physics2d(s.world).overlap_point({-2.9f, 5.0f}), nullptr);
  EXPECT_EQ(physics2d(s.world).overlap_point({-3.1f, 5.0f}), nullptr);
}

// Under a mirrored parent a body must turn on screen the way it turns in the physics.
TEST(PhysicsBodies, MirroredObjectsTurnWithTheirBodies) {
  for (bool mirrored_parent : {false, true}) {
    SCOPED_TRACE(mirrored_parent ? "mirrored parent" : "mirrored object");
    Stage s;
    GameObject* parent = s.object("parent", {2, 0});
    if (mirrored_parent) parent->set_local_scale({-1, 1, 1});
    GameObject* o = s.object("spinner", {}, parent);
    o->set_position({0, 5, 0});
    if (!mirrored_parent) o->set_local_scale({-1, 1, 1});
    o->add_component<BoxCollider2D>(BoxColliderDef2D{{}, {2, 0.5f}});
    RigidbodyDef2D rd;
    rd.gravity_scale = 0;
    rd.angular_damping = 0;
    rd.angular_velocity = 90;  // counter-clockwise
    auto* rb = o->add_component<Rigidbody2D>(rd);
    s.seconds(0.5);
    // The object's x axis, as drawn, turned 45° the same way as the body.
    Vec3 x0 = o->transform_point({0, 0, 0}), x1 = o->transform_point({1, 0, 0});
    float drawn = std::atan2(x1.y - x0.y, x1.x - x0.x) * kRad2Deg;
    EXPECT_NEAR(std::remainder(drawn - rb->rotation(), 360.0f), 0.0f, 0.01f);
    EXPECT_NEAR(std::remainder(drawn - 180.0f - 45.0f, 360.0f), 0.0f, 0.5f);  // mirrored: x points left at first
    // A joint anchored on the mirrored object sits where the object draws the anchor.
    HingeJointDef2D hd;
    hd.anchor = {1, 0};
    auto* hinge = o->add_component<HingeJoint2D>(hd);
    ASSERT_NE(hinge->b2_joint(), nullptr);
    b2Vec2 a = hinge->b2_joint()->GetAnchorA();
    Vec3 drawn_anchor = o->transform_point({1, 0, 0});
    EXPECT_NEAR(a.x, drawn_anchor.x, 1e-3f);
    EXPECT_NEAR(a.y, drawn_anchor.y, 1e-3f);
  }
}

TEST(PhysicsBodies, CollidersJoinABodyAddedLaterAndLeaveItWhenItGoes) {
  Stage s;
  GameObject* root = s.object("root", {0, 3});
  GameObject* part = s.object("part", {}, root);
  part->set_local_position({0, 0, 0});
  auto* box = part->add_component<BoxCollider2D>();
  s.steps(1);
  EXPECT_EQ(box->attached_rigidbody(), nullptr);  // static on its own
  Rect b = box->bounds();  // Box2D's skin makes it a little larger
  EXPECT_NEAR(b.x, -0.5f, 0.02f);
  EXPECT_NEAR(b.y, 2.5f, 0.02f);
  EXPECT_NEAR(b.w, 1.0f, 0.04f);
  auto* rb = root->add_component<Rigidbody2D>();
  s.seconds(0.5);
  EXPECT_EQ(box->attached_rigidbody(), rb);
  EXPECT_EQ(box->fixtures().front()->GetBody(), rb->b2_body());
  EXPECT_LT(part->position().y, 2.0f);  // falls with its body
  EXPECT_EQ(physics2d(s.world).overlap_circle_all(part->position().xy(), 0.2f).size(), 1u);
  rb->set_enabled(false);
  s.steps(1);
  EXPECT_EQ(box->attached_rigidbody(), nullptr);
  float y = part->position().y;
  s.seconds(0.5);
  EXPECT_FLOAT_EQ(part->position().y, y);  // static again
}

// Box2D aborts on many values that are not numbers: each kind of bad value is refused or left
// out with a log line, and the world goes on.
TEST(PhysicsBodies, ValuesThatAreNotNumbersNeverReachBox2D) {
  const float nan = std::nanf("");
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::function<void(Stage&, Rigidbody2D*)> spoil;
  };
  const Case cases[] = {
      {"object placed at NaN", [&](Stage&, Rigidbody2D* b) { b->game_object().set_position({nan, 1, 0}); }},
      {"object turned by infinity", [&](Stage&, Rigidbody2D* b) { b->game_object().set_rotation(inf); }},
      {"velocity", [&](Stage&, Rigidbody2D* b) { b->set_velocity({nan, 0}); }},
      {"force", [&](Stage&, Rigidbody2D* b) { b->add_force({0, inf}); }},
      {"mass and damping", [&](Stage&, Rigidbody2D* b) {
         b->set_mass(nan);
         b->set_linear_damping(nan);
       }},
      {"edge points", [&](Stage& s, Rigidbody2D*) { s.line("bad", {{0, 0}, {nan, 1}, {3, 0}}); }},
      {"polygon points", [&](Stage& s, Rigidbody2D*) {
         PolygonColliderDef2D d;
         d.points = {{0, 0}, {1, 0}, {inf, 1}, {0, 1}};
         s.object("bad")->add_component<PolygonCollider2D>(d);
       }},
      {"circle radius", [&](Stage& s, Rigidbody2D*) { s.object("bad")->add_component<CircleCollider2D>(CircleColliderDef2D{{}, nan}); }},
      {"joint anchor", [&](Stage&, Rigidbody2D* b) {
         HingeJointDef2D d;
         d.anchor = {nan, 0};
         b->game_object().add_component<HingeJoint2D>(d);
       }},
      {"wheel suspension", [&](Stage& s, Rigidbody2D* b) {
         WheelJointDef2D d;
         d.connected_body = s.ball("w", {0, 1});
         d.suspension.frequency = nan;
         b->game_object().add_component<WheelJoint2D>(d);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s;
    s.line("ground", {{-10, 0}, {10, 0}});
    Rigidbody2D* box = s.box("box", {0, 2});
    s.steps(2);
    c.spoil(s, box);
    s.seconds(1.0);
    EXPECT_TRUE(finite(box->position()));
    auto& physics = physics2d(s.world);
    EXPECT_FALSE(physics.raycast({nan, 0}, {0, -1}));
    EXPECT_TRUE(physics.raycast({5, 5}, {0, -1}));  // the world still answers
  }
}

TEST(PhysicsBodies, SleepWakeAndForces) {
  Stage s;
  s.line("ground", {{-10, 0}, {10, 0}});
  Rigidbody2D* box = s.box("box", {0, 0.52f});
  s.seconds(2.0);
  EXPECT_TRUE(box->is_sleeping());
  box->add_force({50, 0});  // wakes it; summed until the step
  box->add_force({50, 0});
  EXPECT_TRUE(box->is_awake());
  s.steps(1);
  // a = F/m − friction: (100 − 0.4 × 9.81) × 0.02 ≈ 1.92 units/s after one step
  EXPECT_NEAR(box->velocity().x, (100.0f - 0.4f * 9.81f) * 0.02f, 0.05f);
  box->sleep();
  EXPECT_TRUE(box->is_sleeping());
  box->wake_up();
  EXPECT_TRUE(box->is_awake());
}

TEST(PhysicsBodies, BodyTypeSwitchAndSimulatedFlag) {
  Stage s;
  Rigidbody2D* box = s.box("box", {0, 5});
  box->set_body_type(RigidbodyType2D::Kinematic);
  s.seconds(0.5);
  EXPECT_FLOAT_EQ(box->position().y, 5.0f);
  box->set_body_type(RigidbodyType2D::Dynamic);
  EXPECT_FLOAT_EQ(box->b2_body()->GetMass(), 1.0f);  // the explicit mass came back
  s.seconds(0.5);
  EXPECT_LT(box->position().y, 4.0f);
  box->set_simulated(false);
  float y = box->position().y;
  s.seconds(0.5);
  EXPECT_FLOAT_EQ(box->position().y, y);
}

TEST(PhysicsBodies, TransformSetByCodeOrTweenMovesTheBody) {
  Stage s;
  Systems systems(s.world);
  Rigidbody2D* box = s.box("box", {0, 0});
  box->set_body_type(RigidbodyType2D::Kinematic);
  s.steps(1);
  box->game_object().set_position({3, 4, 0});
  s.steps(1);
  EXPECT_FLOAT_EQ(box->b2_body()->GetPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(box->b2_body()->GetPosition().y, 4.0f);

  // A tween moves a kinematic platform; a box dropped on it lands where the platform went.
  tween::move(&box->game_object(), {3, 8, 0}, 1.0f);
  s.seconds(1.5);
  EXPECT_NEAR(box->b2_body()->GetPosition().y, 8.0f, 1e-3f);
  Rigidbody2D* load = s.box("load", {3, 10.0f});
  s.seconds(1.5);
  EXPECT_NEAR(load->position().y, 9.0f, 0.05f);
  // And a rotation set by code turns the body.
  box->game_object().set_rotation(30);
  s.steps(1);
  EXPECT_NEAR(box->b2_body()->GetAngle() * kRad2Deg, 30.0f, 1e-3f);
}

}  // namespace
}  // namespace physics_test
