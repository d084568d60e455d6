#pragma once
// A 2D rigid body: the Box2D body of its object. Colliders on the object and on its children
// (down to the next body) give it its shape; joints connect it to other bodies.
//
// The body is made when the component is enabled and goes when it is disabled or destroyed
// (contacts end with exit calls then). Its values live in a RigidbodyDef2D while there is no
// Box2D body, so everything can be set before the first physics step.
//
// Transforms: after every physics step a moving body writes its position and rotation to its
// object; an object moved by code (or a tween) between two steps takes its body along before
// the next step (a teleport: the body keeps its velocity).
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/physics_types.h"

class b2Body;

namespace eng {

class PhysicsWorld2D;
class Joint2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
enum class CollisionDetectionMode2D { Discrete, Continuous };
enum class SleepMode2D { NeverSleep, StartAwake, StartAsleep };

struct RigidbodyDef2D {
  RigidbodyType2D body_type = RigidbodyType2D::Dynamic;
  // The body's mass, whatever the size of its colliders; its centre and rotational inertia
  // come from the colliders (uniform density), scaled to this mass.
  float mass = 1.0f;
  float gravity_scale = 1.0f;
  float linear_damping = 0.0f;
  float angular_damping = 0.05f;
  bool freeze_rotation = false;
  bool simulated = true;
  CollisionDetectionMode2D collision_detection = CollisionDetectionMode2D::Discrete;
  SleepMode2D sleep_mode = SleepMode2D::StartAwake;
  Vec2 velocity;                 // units per second
  float angular_velocity = 0.0f;  // degrees per second, counter-clockwise positive
};

class Rigidbody2D : public Component {
 public:
  explicit Rigidbody2D(const RigidbodyDef2D& def = {});
  ~Rigidbody2D() override;

  // The whole definition (values of the live body when there is one).
  RigidbodyDef2D def() const;

  RigidbodyType2D body_type() const { return def_.body_type; }
  void set_body_type(RigidbodyType2D type);
  bool is_kinematic() const { return def_.body_type == RigidbodyType2D::Kinematic; }

  float mass() const { return def_.mass; }
  void set_mass(float mass);  // clamped to at least 0.0001
  float inertia() const;      // about the centre of mass
  Vec2 center_of_mass() const;        // in the body's frame (unscaled)
  Vec2 world_center_of_mass() const;

  float gravity_scale() const { return def_.gravity_scale; }
  void set_gravity_scale(float scale);
  float linear_damping() const { return def_.linear_damping; }
  void set_linear_damping(float damping);
  float angular_damping() const { return def_.angular_damping; }
  void set_angular_damping(float damping);
  bool freeze_rotation() const { return def_.freeze_rotation; }
  void set_freeze_rotation(bool freeze);

  // A body that is not simulated has no contacts and does not move; its joints hold nothing.
  bool simulated() const { return def_.simulated; }
  void set_simulated(bool on);
  CollisionDetectionMode2D collision_detection() const { return def_.collision_detection; }
  void set_collision_detection(CollisionDetectionMode2D mode);
  SleepMode2D sleep_mode() const { return def_.sleep_mode; }
  void set_sleep_mode(SleepMode2D mode);

  Vec2 velocity() const;
  void set_velocity(Vec2 v);
  float angular_velocity() const;  // degrees per second
  void set_angular_velocity(float degrees_per_second);
  // The velocity of the body's material at a world point.
  Vec2 get_point_velocity(Vec2 world_point) const;

  // The body's place in the world (its object's while no Box2D body exists).
  Vec2 position() const;
  float rotation() const;  // degrees
  // Moves the body at once (and its object); it keeps its velocity.
  void set_position(Vec2 p);
  void set_rotation(float degrees);

  // Forces are summed until the next physics step and applied over it; an impulse changes
  // the velocity at once. Both wake the body.
  void add_force(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void add_force_at_position(Vec2 force, Vec2 world_point, ForceMode2D mode = ForceMode2D::Force);
  void add_torque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool is_awake() const;
  bool is_sleeping() const { return !is_awake(); }
  void sleep();
  void wake_up();

  // The Box2D body (nullptr while disabled), made now when it is still pending.
  b2Body* b2_body() const;
  // Grows whenever the mass data of the live body changes (joints use it for stiffness).
  uint64_t mass_version() const { return mass_version_; }

  void on_enable() override;
  void on_disable() override;

 private:
  friend class PhysicsWorld2D;
  friend class Collider2D;
  friend class Joint2D;

  void create_body(PhysicsWorld2D& physics);  // called by the world's sync
  void destroy_body();
  void apply_mass();
  void read_back();  // live values into def_ before the body goes
  PhysicsWorld2D* physics() const { return physics_; }

  RigidbodyDef2D def_;
  PhysicsWorld2D* physics_ = nullptr;
  b2Body* body_ = nullptr;
  bool pending_ = false;      // enabled, waiting for the world's sync
  bool mass_dirty_ = false;
  uint64_t mass_version_ = 1;
  uint64_t written_stamp_ = 0;  // the object's transform stamp after the body last wrote it
  Vec3 built_scale_{1, 1, 1};   // the object's scale when its colliders were built
  int depth_ = 0;               // hierarchy depth, so parents write their transform first
  int index_ = -1;              // place in the world's body list
  std::vector<Collider2D*> colliders_;  // attached colliders
};

}  // namespace eng
