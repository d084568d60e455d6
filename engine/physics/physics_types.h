#pragma once
// Values shared by the 2D physics (engine/physics/): layers and their collision matrix,
// physics materials, contact records handed to the contact calls, ray-cast hits.
//
// Units: lengths in world units (the engine's metre), masses in the game's mass unit, time in
// seconds; angles and angular speeds at this interface are degrees and degrees per second
// (Box2D works in radians: the conversion happens inside the layer, never in game code).
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

class b2Contact;

namespace eng {

class Collider2D;
class Rigidbody2D;
class GameObject;

// ---------------- layers ----------------

inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr int kDefaultLayer = 0;
inline constexpr int kIgnoreRaycastLayer = 2;
// What a ray cast sees when no mask is given: every layer but "Ignore Raycast".
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

// The 32 named layers and which pairs of them collide. One table for the whole program: the
// game registers its names once at start-up (GameObject::layer is an index 0..31). Box2D's own
// filter bits are 16 wide, so the physics asks this table from a contact filter instead.
class PhysicsLayers {
 public:
  PhysicsLayers() { reset(); }

  // Names a layer; false (and a log line) for an index outside 0..31 or an empty name.
  bool set_name(int layer, std::string name);
  // The layer's name, "" for an unnamed or invalid layer.
  const std::string& name(int layer) const;
  // The index of a named layer, -1 when no layer has that name.
  int layer_of(std::string_view name) const;
  // The mask of the named layers; unknown names are logged and left out.
  uint32_t mask_of(std::initializer_list<std::string_view> names) const;

  // The collision matrix (symmetric; every pair collides by default).
  void ignore_collision(int a, int b, bool ignore = true);
  bool ignores_collision(int a, int b) const;
  // The layers `layer` collides with; setting it keeps the matrix symmetric.
  uint32_t collision_mask(int layer) const;
  void set_collision_mask(int layer, uint32_t mask);
  bool collides(int a, int b) const {
    return a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount && (matrix_[a] >> b & 1u);
  }

  // Names back to "Default" (0) and "Ignore Raycast" (2) only, every pair colliding.
  void reset();
  // Grows with every change of the matrix: physics worlds re-filter their contacts then.
  uint64_t version() const { return version_; }

 private:
  std::string names_[kLayerCount];
  uint32_t matrix_[kLayerCount];
  uint64_t version_ = 1;
};

PhysicsLayers& physics_layers();

// ---------------- materials ----------------

// Friction and bounciness of a surface, shared by any number of colliders
// (std::shared_ptr). Where two colliders touch, Box2D's mixing rule applies: friction is the
// geometric mean sqrt(f1 × f2) (a frictionless surface makes any contact frictionless), and
// bounciness is the larger of the two. A change reaches the contacts already touching before
// the next physics step; no collider has to be switched off and on for it.
class PhysicsMaterial2D {
 public:
  static constexpr float kDefaultFriction = 0.4f;
  static constexpr float kDefaultBounciness = 0.0f;

  explicit PhysicsMaterial2D(std::string name = {}, float friction = kDefaultFriction,
                             float bounciness = kDefaultBounciness);

  const std::string& name() const { return name_; }
  float friction() const { return friction_; }
  void set_friction(float friction);  // clamped to 0 or more
  float bounciness() const { return bounciness_; }
  void set_bounciness(float bounciness);  // clamped to 0..1
  uint64_t version() const { return version_; }

 private:
  std::string name_;
  float friction_;
  float bounciness_;
  uint64_t version_;
};

namespace detail {
// Ticks on every material change anywhere (the physics looks only when it moved).
inline uint64_t g_material_clock = 1;
struct ContactPair;
}  // namespace detail

// ---------------- contacts ----------------

struct ContactPoint2D {
  Vec2 point;            // world position
  Vec2 normal;           // unit, pointing from the other collider towards the receiver's
  float separation = 0;  // negative while overlapping
  float normal_impulse = 0;
  float tangent_impulse = 0;
};

// What a collision call receives. Seen from the receiver: `collider` is the other collider,
// `other_collider` the receiver's own. The pointers are valid for the length of the call.
struct Collision2D {
  Collider2D* collider = nullptr;
  Collider2D* other_collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;        // the other collider's body (nullptr: none)
  Rigidbody2D* other_rigidbody = nullptr;  // the receiver's body
  GameObject* game_object = nullptr;       // the other collider's object
  Vec2 relative_velocity;                  // other body's velocity − the receiver's

  // The touching points (none in an exit).
  int contact_count() const;
  ContactPoint2D contact(int index) const;
  std::vector<ContactPoint2D> contacts() const;

 private:
  friend class PhysicsWorld2D;
  const detail::ContactPair* pair_ = nullptr;
  bool receiver_is_a_ = true;
};

// ---------------- queries ----------------

struct RaycastHit2D {
  Collider2D* collider = nullptr;  // nullptr: nothing was hit
  Rigidbody2D* rigidbody = nullptr;
  Vec2 point;
  Vec2 normal;
  float distance = 0;  // from the ray's origin; 0 when it starts inside the collider
  float fraction = 0;  // distance ÷ the ray's length
  explicit operator bool() const { return collider != nullptr; }
  GameObject* game_object() const;
};

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Box2D asserts (and aborts the game) on many values that are not finite, and spreads them
// through its trees otherwise: every value handed to it passes these first.
inline bool finite(float v) { return v - v == 0.0f; }
inline bool finite(Vec2 v) { return finite(v.x) && finite(v.y); }

}  // namespace eng
