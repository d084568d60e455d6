#pragma once
// 2D joints between the body on the joint's own object and a connected body (or the world
// when none is set). Box2D joints cannot be switched off: disabling the component destroys the
// Box2D joint, enabling it builds a new one from the component's values, so a joint can be
// switched, added and removed at run time. A joint whose connected body is destroyed holds
// nothing until it is given another one (it never falls back to pinning its body to the world).
//
// Anchors are in the local space of their body's object (scaled with it, also mirrored); the
// connected anchor is a world point when there is no connected body. With
// auto_configure_connected_anchor the connected anchor is set, when the joint is built, to the
// point under the own anchor.
//
// Angles are degrees, angular speeds degrees per second, counter-clockwise positive, and a
// motor speed is the connected body's turning relative to the own body: on a wheel joint from
// a car's body to its wheel a negative speed turns the wheel clockwise, which rolls the car
// towards +x.
//
// Springs (wheel suspension, spring joint, soft fixed joint) are given as a frequency (Hz) and
// a damping ratio; Box2D wants a stiffness and a damping, which depend on the masses of both
// bodies (b2LinearStiffness / b2AngularStiffness). They are worked out again whenever either
// body's mass changes, so a car that takes on cargo keeps the spring's frequency.
#include <cstdint>

#include "engine/core/object.h"
#include "engine/physics/physics_types.h"

class b2Joint;
class b2World;
class b2Body;

namespace eng {

class PhysicsWorld2D;
namespace detail {
class Box2DListeners;
}

struct JointMotor2D {
  float motor_speed = 0.0f;           // degrees per second
  float max_motor_torque = 10000.0f;  // the most torque the motor may use
};

struct JointSuspension2D {
  float damping_ratio = 0.7f;
  float frequency = 2.0f;  // Hz; 0 makes the suspension rigid
  float angle = 90.0f;     // world direction of travel (degrees) when the joint is first built
};

struct JointAngleLimits2D {
  float min = 0.0f;  // degrees, relative to the angle the joint was first built at
  float max = 359.0f;
};

struct JointDef2D {
  Handle<Rigidbody2D> connected_body;  // empty: the world
  Vec2 anchor;
  Vec2 connected_anchor;
  bool auto_configure_connected_anchor = true;
  bool enable_collision = false;  // whether the two bodies collide with each other
};

class Joint2D : public Component {
 public:
  ~Joint2D() override;

  Rigidbody2D* attached_rigidbody() const;  // the body on the joint's object
  Rigidbody2D* connected_body() const { return def_.connected_body.get(); }
  void set_connected_body(Rigidbody2D* body);
  Vec2 anchor() const { return def_.anchor; }
  void set_anchor(Vec2 anchor);
  Vec2 connected_anchor() const { return def_.connected_anchor; }
  void set_connected_anchor(Vec2 anchor);
  bool auto_configure_connected_anchor() const { return def_.auto_configure_connected_anchor; }
  void set_auto_configure_connected_anchor(bool on);
  bool enable_collision() const { return def_.enable_collision; }
  void set_enable_collision(bool on);

  // The force and torque the joint applied over the last step.
  Vec2 reaction_force() const;
  float reaction_torque() const;

  // The Box2D joint (nullptr while disabled or waiting for its bodies), made now when pending.
  b2Joint* b2_joint() const;

  void on_enable() override;
  void on_disable() override;

  // Body-frame anchors (Box2D units) of the two bodies, as the subclasses need them.
  struct Frames {
    b2Body* a = nullptr;
    b2Body* b = nullptr;
    Vec2 local_a, local_b;  // anchors in the bodies' frames
  };

 protected:
  explicit Joint2D(const JointDef2D& def) : def_(def) {}
  virtual b2Joint* create(b2World& world, const Frames& frames) = 0;
  // Stiffness from the bodies' masses (joints with springs).
  virtual void update_springs() {}
  void rebuild();  // destroys the live joint; it is built again before the next step
  b2Joint* joint_ = nullptr;
  JointDef2D def_;

 private:
  friend class PhysicsWorld2D;
  friend class Rigidbody2D;
  friend class detail::Box2DListeners;
  void build(PhysicsWorld2D& physics);
  void destroy_joint();
  bool masses_changed() const;

  PhysicsWorld2D* physics_ = nullptr;
  bool pending_ = false;
  bool had_connected_body_ = false;
  int index_ = -1;
  uint64_t mass_version_a_ = 0, mass_version_b_ = 0;
  Rigidbody2D* body_a_ = nullptr;
  Rigidbody2D* body_b_ = nullptr;
};

// A wheel on a suspension: the connected body (the wheel) turns freely about the anchor and
// slides along the suspension axis against a spring; a motor can drive it.
struct WheelJointDef2D : JointDef2D {
  JointSuspension2D suspension;
  bool use_motor = false;
  JointMotor2D motor;
};

class WheelJoint2D : public Joint2D {
 public:
  explicit WheelJoint2D(const WheelJointDef2D& def = {});
  const JointSuspension2D& suspension() const { return suspension_; }
  void set_suspension(const JointSuspension2D& s);
  bool use_motor() const { return use_motor_; }
  void set_use_motor(bool on);
  const JointMotor2D& motor() const { return motor_; }
  void set_motor(const JointMotor2D& m);
  // The wheel's turning relative to the body, degrees per second.
  float joint_speed() const;
  // The spring's travel along its axis, units.
  float joint_translation() const;

 protected:
  b2Joint* create(b2World& world, const Frames& frames) override;
  void update_springs() override;

 private:
  JointSuspension2D suspension_;
  bool use_motor_;
  JointMotor2D motor_;
  bool axis_known_ = false;
  Vec2 local_axis_;  // in the own body's frame, fixed when first built
};

// A pin: both bodies turn about one shared point; a motor and angle limits are optional.
struct HingeJointDef2D : JointDef2D {
  bool use_motor = false;
  JointMotor2D motor;
  bool use_limits = false;
  JointAngleLimits2D limits;
};

class HingeJoint2D : public Joint2D {
 public:
  explicit HingeJoint2D(const HingeJointDef2D& def = {});
  bool use_motor() const { return use_motor_; }
  void set_use_motor(bool on);
  const JointMotor2D& motor() const { return motor_; }
  void set_motor(const JointMotor2D& m);
  bool use_limits() const { return use_limits_; }
  void set_use_limits(bool on);
  const JointAngleLimits2D& limits() const { return limits_; }
  void set_limits(const JointAngleLimits2D& l);
  float joint_angle() const;  // degrees, relative to the first built angle
  float joint_speed() const;  // degrees per second

 protected:
  b2Joint* create(b2World& world, const Frames& frames) override;

 private:
  bool use_motor_, use_limits_;
  JointMotor2D motor_;
  JointAngleLimits2D limits_;
  bool reference_known_ = false;
  float reference_angle_ = 0.0f;  // radians, fixed when first built
};

// What the spring and the distance joint share: the length they keep, measured once from the
// anchors when auto_configure_distance is on.
class LengthJoint2D : public Joint2D {
 public:
  float distance() const { return distance_; }
  void set_distance(float d);
  bool auto_configure_distance() const { return auto_distance_; }
  void set_auto_configure_distance(bool on);

 protected:
  LengthJoint2D(const JointDef2D& def, float distance, bool auto_distance)
      : Joint2D(def), distance_(distance), auto_distance_(auto_distance) {}
  // The length to build with (measuring it the first time when automatic).
  float length_for(const Frames& frames);

 private:
  float distance_;
  bool auto_distance_;
  bool measured_ = false;
};

// A spring between two anchors: it pulls and pushes towards `distance`. Its connected anchor
// is the connected body's own point (0, 0) unless set (no automatic anchor by default).
struct SpringJointDef2D : JointDef2D {
  SpringJointDef2D() { auto_configure_connected_anchor = false; }
  float distance = 1.0f;
  bool auto_configure_distance = true;  // distance = the anchors' distance when first built
  float frequency = 1.0f;               // Hz; 0 makes it a rigid rod
  float damping_ratio = 0.0f;
};

class SpringJoint2D : public LengthJoint2D {
 public:
  explicit SpringJoint2D(const SpringJointDef2D& def = {});
  float frequency() const { return frequency_; }
  void set_frequency(float hz);
  float damping_ratio() const { return damping_ratio_; }
  void set_damping_ratio(float r);

 protected:
  b2Joint* create(b2World& world, const Frames& frames) override;
  void update_springs() override;

 private:
  float frequency_, damping_ratio_;
};

// A rod (or, with max_distance_only, a rope) keeping the anchors `distance` apart; like the
// spring, no automatic connected anchor by default.
struct DistanceJointDef2D : JointDef2D {
  DistanceJointDef2D() { auto_configure_connected_anchor = false; }
  float distance = 1.0f;
  bool auto_configure_distance = true;
  bool max_distance_only = false;
};

class DistanceJoint2D : public LengthJoint2D {
 public:
  explicit DistanceJoint2D(const DistanceJointDef2D& def = {});
  bool max_distance_only() const { return max_only_; }
  void set_max_distance_only(bool on);

 protected:
  b2Joint* create(b2World& world, const Frames& frames) override;

 private:
  bool max_only_;
};

// Holds the two bodies together as they stand when the joint is built, that is each time it is
// enabled (a weld: a loader picks a piece up where it lies); with a frequency above 0 the hold
// is springy in rotation.
struct FixedJointDef2D : JointDef2D {
  float frequency = 0.0f;
  float damping_ratio = 0.0f;
};

class FixedJoint2D : public Joint2D {
 public:
  explicit FixedJoint2D(const FixedJointDef2D& def = {});
  float frequency() const { return frequency_; }
  void set_frequency(float hz);
  float damping_ratio() const { return damping_ratio_; }
  void set_damping_ratio(float r);

 protected:
  b2Joint* create(b2World& world, const Frames& frames) override;
  void update_springs() override;

 private:
  float frequency_, damping_ratio_;
};

}  // namespace eng
