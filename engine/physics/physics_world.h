#pragma once
// The 2D physics of one eng::World: a Box2D world stepped on the world's fixed step
// (0.02 s of game time, 8 velocity and 3 position iterations, gravity (0, −9.81)).
//
// Each step:
//   1. sync: bodies, colliders and joints enabled or changed since the last step are built;
//      objects moved by code take their bodies along; changed layers, collision matrix and
//      materials reach the fixtures and the contacts already touching; joint springs follow
//      changed masses
//   2. Box2D steps
//   3. moving bodies write their transforms to their objects (parents before children)
//   4. contacts are delivered: for every touching pair of colliders, in the order the pairs
//      began, on_collision_enter (first step touching) or on_collision_stay (every later step,
//      also while both bodies sleep); then on_collision_exit for the pairs that parted. A pair
//      with a trigger gets on_trigger_* instead. Each call goes to the live (enabled, active,
//      not destroyed) components of the collider's object and, when different, of its body's
//      object — first the first collider's side, then the other's.
//
// Contacts that end outside a step (a collider or body disabled or destroyed, a body no longer
// simulated) are reported at once, or, when that happens inside a contact call, later in the
// same delivery. Handlers may destroy objects and switch components: a component whose object
// (or an ancestor) was destroyed this frame is never called again.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/physics/physics_types.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;

namespace eng {

class Rigidbody2D;
class Collider2D;
class EdgeCollider2D;
class Joint2D;

namespace detail {
struct ContactPair {
  Collider2D* a = nullptr;
  Collider2D* b = nullptr;
  Handle<Collider2D> a_handle, b_handle;
  Handle<Rigidbody2D> a_body, b_body;  // their bodies when the pair began
  Vec2 begin_velocity;                 // b's velocity − a's as they met (before the solver)
  std::vector<b2Contact*> contacts;  // touching Box2D contacts between their fixtures
  bool trigger = false;
  bool announced = false;  // its enter was delivered
  bool ended = false;
  // Found by the pass for sensors on bodies that are not dynamic (Box2D makes no contacts
  // between two such bodies), and the step it was last seen in.
  bool still_overlap = false;
  uint64_t seen = 0;
};
class Box2DListeners;
}  // namespace detail

class PhysicsWorld2D : public WorldSystem {
 public:
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;
  static constexpr float kDefaultGravityY = -9.81f;

  explicit PhysicsWorld2D(World& world);
  ~PhysicsWorld2D() override;

  World& world() const { return *world_; }

  Vec2 gravity() const;
  void set_gravity(Vec2 g);
  // With auto simulation off the fixed step leaves the physics alone; simulate() steps it.
  bool auto_simulation() const { return auto_simulation_; }
  void set_auto_simulation(bool on) { auto_simulation_ = on; }
  // Whether ray casts see triggers (they do by default).
  bool queries_hit_triggers() const { return queries_hit_triggers_; }
  void set_queries_hit_triggers(bool on) { queries_hit_triggers_ = on; }

  // One step of dt seconds, the whole sequence above (for settling a scene by script, tests).
  void simulate(float dt);
  // Builds what is pending now (done before every step and every query).
  void sync();

  // The closest collider under `layer_mask` along the ray (direction need not be unit); a ray
  // that starts inside a collider hits it at distance 0, with the normal against the ray.
  RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                       uint32_t layer_mask = kDefaultRaycastLayers);
  // Every collider along the ray, nearest first, each once.
  std::vector<RaycastHit2D> raycast_all(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                        uint32_t layer_mask = kDefaultRaycastLayers);
  // The first collider under `layer_mask` that holds the point.
  Collider2D* overlap_point(Vec2 point, uint32_t layer_mask = kAllLayers);
  // Every collider under `layer_mask` that overlaps the circle, each once.
  std::vector<Collider2D*> overlap_circle_all(Vec2 center, float radius, uint32_t layer_mask = kAllLayers);

  b2World& b2() { return *b2world_; }
  int body_count() const;
  // Touching collider pairs now.
  int touching_pair_count() const;
  bool touching(const Collider2D& a, const Collider2D& b) const;

  // Raised after every step, once the contacts were delivered.
  Event<> on_after_step;

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  friend class EdgeCollider2D;
  friend class Joint2D;
  friend class detail::Box2DListeners;
  friend struct Collision2D;

  void fixed_step();
  void step(float dt);
  void write_transforms();
  void move_moved_bodies();
  void refresh_filters();
  void refresh_materials();
  std::vector<RaycastHit2D> ray(Vec2 origin, Vec2 direction, float distance, uint32_t mask, bool all);

  // registration (components call these from on_enable / on_disable)
  void add_body(Rigidbody2D* body);
  void remove_body(Rigidbody2D* body);
  void add_collider(Collider2D* collider);
  void remove_collider(Collider2D* collider);
  void add_joint(Joint2D* joint);
  void remove_joint(Joint2D* joint);
  void mark_pending() { pending_ = true; }
  template <class T>
  void join(std::vector<T*>& list, T* item);
  template <class T>
  void leave(std::vector<T*>& list, T* item);
  // Colliders below `body`'s object that may belong to it now (or no longer).
  void reattach_colliders_under(GameObject& root);

  // contacts
  void begin_contact(b2Contact* contact);
  void end_contact(b2Contact* contact);
  void deliver_contacts();
  // Overlaps of a kinematic body's fixtures with fixtures of static or kinematic bodies where
  // either is a sensor: begun and ended as Box2D's own contacts are.
  void update_still_sensors();
  void forget_still_pairs(const Collider2D* collider);
  // The pair of two colliders, made (in order of beginning) when they had none.
  detail::ContactPair* pair_for(Collider2D* a, Collider2D* b, bool* made_now);
  void end_pair(detail::ContactPair* pair);
  void flush_exits();  // delivers pending exits unless a delivery is running
  enum class CallKind { Enter, Stay, Exit };
  void dispatch(detail::ContactPair& pair, CallKind kind);
  void send_side(detail::ContactPair& pair, CallKind kind, bool side_a);
  static bool gone(const GameObject& obj);

  // edges joining
  void register_edge(EdgeCollider2D* edge);
  void unregister_edge(EdgeCollider2D* edge);
  EdgeCollider2D* edge_end_at(Vec2 point, const EdgeCollider2D* except, bool* at_start) const;

  World* world_;
  std::unique_ptr<b2World> b2world_;
  std::unique_ptr<detail::Box2DListeners> listeners_;
  b2Body* ground_ = nullptr;  // static, at the origin: the "world" end of joints
  ScopedConnection fixed_connection_;
  bool auto_simulation_ = true;
  bool queries_hit_triggers_ = true;

  std::vector<Rigidbody2D*> bodies_;
  bool bodies_order_dirty_ = false;
  uint64_t hierarchy_version_ = 0;
  uint64_t sensor_stamp_ = 0;  // the hierarchy clock when the depths were last taken
  std::vector<Rigidbody2D*> write_order_;
  std::vector<Collider2D*> colliders_;
  std::vector<Joint2D*> joints_;
  bool pending_ = false;
  bool syncing_ = false;
  uint64_t layers_version_ = 0;
  uint64_t material_clock_ = 0;

  std::unordered_map<uint64_t, detail::ContactPair*> pair_index_;
  std::vector<std::unique_ptr<detail::ContactPair>> pairs_;  // in the order they began
  std::vector<detail::ContactPair*> exits_;                  // parted, exit not yet delivered
  bool delivering_ = false;

  std::unordered_multimap<uint64_t, EdgeCollider2D*> edge_ends_;
};

// The current world's physics.
PhysicsWorld2D& physics2d();
PhysicsWorld2D& physics2d(World& world);

}  // namespace eng
