// Joints hold, let go when disabled or removed, hold again when enabled; springs follow masses.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "stage.h"

namespace physics_test {
namespace {

// A 1 × 1 box hung at its top (0, 0.5 local) from the world point `hook`, or from a static
// body there.
using Maker = std::function<Joint2D*(GameObject&, Rigidbody2D* to, Vec2 hook)>;

struct JointCase {
  const char* name;
  Maker make;
  float expected;  // distance of the box's top from the hook while held
  float tolerance;
};

std::vector<JointCase> joint_cases() {
  auto base = [](JointDef2D& d, Rigidbody2D* to, Vec2 hook) {
    d.connected_body = to;
    d.anchor = {0, 0.5f};
    d.auto_configure_connected_anchor = false;
    d.connected_anchor = to ? Vec2{0, 0} : hook;
  };
  return {
      {"hinge",
       [=](GameObject& o, Rigidbody2D* to, Vec2 hook) {
         HingeJointDef2D d;
         base(d, to, hook);
         return o.add_component<HingeJoint2D>(d);
       },
       0.0f, 0.02f},
      {"fixed",
       [=](GameObject& o, Rigidbody2D* to, Vec2 hook) {
         FixedJointDef2D d;
         base(d, to, hook);
         return o.add_component<FixedJoint2D>(d);
       },
       0.0f, 0.02f},
      {"distance",
       [=](GameObject& o, Rigidbody2D* to, Vec2 hook) {
         DistanceJointDef2D d;
         base(d, to, hook);
         d.auto_configure_distance = false;
         d.distance = 1.0f;
         return o.add_component<DistanceJoint2D>(d);
       },
       1.0f, 0.02f},
      {"spring",
       [=](GameObject& o, Rigidbody2D* to, Vec2 hook) {
         SpringJointDef2D d;
         base(d, to, hook);
         d.auto_configure_distance = false;
         d.distance = 1.0f;
         d.frequency = 3.0f;
         d.damping_ratio = 1.0f;
         return o.add_component<SpringJoint2D>(d);
       },
       // the spring stretches under the weight: g / ω² = 9.81 / (2π·3)² ≈ 0.028 beyond 1
       1.03f, 0.03f},
      {"wheel",
       [=](GameObject& o, Rigidbody2D* to, Vec2 hook) {
         WheelJointDef2D d;
         base(d, to, hook);
         d.suspension.frequency = 0.0f;  // rigid suspension
         return o.add_component<WheelJoint2D>(d);
       },
       0.0f, 0.02f},
  };
}

TEST(PhysicsJoints, HoldDisableReEnableAndRemove) {
  for (const auto& c : joint_cases()) {
    for (bool to_body : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (to_body ? " to a body" : " to the world"));
      Stage s;
      Vec2 hook{0, 10};
      Rigidbody2D* anchor = nullptr;
      if (to_body) {
        anchor = s.box("hook", hook, {0.2f, 0.2f});
        anchor->set_body_type(RigidbodyType2D::Static);
      }
      Rigidbody2D* box = s.box("box", {0, 10.0f - 0.5f - c.expected});
      Joint2D* joint = c.make(box->game_object(), anchor, hook);
      box->set_velocity({2, 0});  // a nudge sideways
      auto top = [&] {
        b2Vec2 p = box->b2_body()->GetWorldPoint({0, 0.5f});
        return Vec2{p.x, p.y};
      };
      s.seconds(2.0);
      EXPECT_NEAR((top() - hook).length(), c.expected, c.tolerance) << "held";
      joint->set_enabled(false);
      s.seconds(1.0);
      EXPECT_LT(box->position().y, 10.0f - 3.0f) << "let go";
      joint->set_enabled(true);  // built again from the component: pulls back to the hook
      box->set_velocity({0, 0});
      s.seconds(4.0);
      EXPECT_NEAR((top() - hook).length(), c.expected, c.tolerance * 3) << "held again";
      s.world.destroy(joint);
      s.seconds(1.0);
      EXPECT_LT(box->position().y, 10.0f - 3.0f) << "removed";
    }
  }
}

TEST(PhysicsJoints, JointAddedAtRunTimeAndConnectedBodyDestroyed) {
  Stage s;
  Rigidbody2D* a = s.box("a", {0, 10});
  a->set_body_type(RigidbodyType2D::Static);
  Rigidbody2D* b = s.box("b", {1.5f, 10});
  s.steps(5);
  HingeJointDef2D d;
  d.connected_body = a;  // auto-configured anchor: pinned where it is now
  d.anchor = {-0.75f, 0};
  auto* hinge = b->game_object().add_component<HingeJoint2D>(d);
  s.seconds(1.0);
  EXPECT_NEAR((b->position() - Vec2{0.75f, 10}).length(), 0.75f, 0.05f);  // swings about (0.75, 10)
  EXPECT_NE(hinge->b2_joint(), nullptr);
  // The connected body goes: the joint lets go (never pins to the world instead).
  s.world.destroy(&a->game_object());
  s.seconds(1.0);
  EXPECT_EQ(hinge->b2_joint(), nullptr);
  EXPECT_LT(b->position().y, 6.0f);
}

TEST(PhysicsJoints, SpringStiffnessFollowsTheMasses) {
  Stage s;
  Rigidbody2D* a = s.box("a", {0, 0});
  Rigidbody2D* b = s.box("b", {2, 0});
  a->set_gravity_scale(0);
  b->set_gravity_scale(0);
  SpringJointDef2D d;
  d.connected_body = b;
  d.frequency = 2.0f;
  d.damping_ratio = 0.5f;
  auto* spring = a->game_object().add_component<SpringJoint2D>(d);
  s.steps(1);
  auto* j = static_cast<b2DistanceJoint*>(spring->b2_joint());
  ASSERT_NE(j, nullptr);
  EXPECT_NEAR(spring->distance(), 2.0f, 1e-4f);  // auto-configured
  // b2LinearStiffness: k = m ω², with m = mA mB / (mA + mB).
  float w = 2.0f * kPi * 2.0f;
  EXPECT_NEAR(j->GetStiffness(), 0.5f * w * w, 1e-2f);
  b->set_mass(3.0f);  // a car takes on cargo
  s.steps(1);
  EXPECT_NEAR(j->GetStiffness(), 0.75f * w * w, 1e-2f);
  EXPECT_NEAR(j->GetDamping(), 2.0f * 0.75f * 0.5f * w, 1e-2f);
}

TEST(PhysicsJoints, HingeMotorAndLimits) {
  Stage s;
  Rigidbody2D* base = s.box("base", {0, 0});
  base->set_body_type(RigidbodyType2D::Static);
  Rigidbody2D* arm = s.box("arm", {1, 0}, {2, 0.2f});
  arm->set_gravity_scale(0);
  HingeJointDef2D d;
  d.connected_body = base;
  d.anchor = {-1, 0};
  d.use_motor = true;
  d.motor = {90.0f, 1000.0f};
  auto* hinge = arm->game_object().add_component<HingeJoint2D>(d);
  s.seconds(0.5);
  // The motor turns the connected body (the base) relative to the arm: the arm turns the
  // other way in the world, at 90°/s.
  EXPECT_NEAR(hinge->joint_speed(), 90.0f, 1.0f);
  EXPECT_NEAR(arm->angular_velocity(), -90.0f, 1.0f);
  hinge->set_limits({0, 30});
  hinge->set_use_limits(true);
  s.seconds(1.0);
  EXPECT_NEAR(hinge->joint_angle(), 30.0f, 3.0f);  // the motor leans on the limit a little
}

}  // namespace
}  // namespace physics_test
