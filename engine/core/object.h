#pragma once
// Game objects and components.
//
// A GameObject has a name, tag, layer, active flag, a transform (local position, rotation
// about z in degrees, scale) in a parent/child hierarchy, and components. The World owns every
// object; scenes group them. Components get these calls, in this order:
//
//   awake        once, when the component exists and its object is first active (for objects
//                made by a scene builder: after the whole builder has run)
//   on_enable    each time it becomes active and enabled
//   start        once, before the first physics step or update in which it is live
//   fixed_update each physics step (0.02 s of game time), while live
//   update       each frame, while live
//   late_update  each frame after every update and the frame's routines, while live
//   on_disable   each time it stops being active and enabled (also before on_destroy)
//   on_destroy   once, when it is destroyed
//
// "Live" means started, enabled, on an object active in the hierarchy, and not destroyed.
// Destroying is deferred to the end of the frame (or a delay in game time); until then the
// object is still there. Handles (Handle<T>) read empty once the target is really gone.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace eng {

namespace detail {
// Ticks on every transform change anywhere; each change stamps the object with a fresh value.
inline uint64_t g_transform_clock = 0;
}  // namespace detail

class World;
class Scene;
class GameObject;
class Collider2D;
struct Collision2D;

// Base of everything that can be destroyed and watched through a Handle.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int instance_id() const { return instance_id_; }
  const std::shared_ptr<bool>& life_token() const { return alive_; }
  bool destroy_pending() const { return destroy_pending_; }

 protected:
  friend class World;
  void mark_dead() { *alive_ = false; }

  std::shared_ptr<bool> alive_;
  int instance_id_;
  bool destroy_pending_ = false;
};

// A weak reference: get() gives nullptr once the object is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) : ptr_(p), alive_(p ? p->life_token() : nullptr) {}

  T* get() const { return (alive_ && *alive_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    ptr_ = nullptr;
    alive_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<bool> alive_;
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& game_object() const { return *game_object_; }
  World& world() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  bool is_active_and_enabled() const;

  // --- lifecycle, overridden as needed ---
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void fixed_update() {}
  virtual void update() {}
  virtual void late_update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}

  // --- contacts, called by the physics ---
  virtual void on_collision_enter(const Collision2D&) {}
  virtual void on_collision_stay(const Collision2D&) {}
  virtual void on_collision_exit(const Collision2D&) {}
  virtual void on_trigger_enter(Collider2D&) {}
  virtual void on_trigger_stay(Collider2D&) {}
  virtual void on_trigger_exit(Collider2D&) {}

  // --- routines ---
  // Runs `routine` at once up to its first wait. A component that is not active and enabled
  // cannot start one: the call logs a warning and returns an empty handle.
  RoutineHandle start_routine(Routine routine);
  void stop_routine(const RoutineHandle& handle);
  void stop_all_routines();

  // --- shortcuts ---
  template <class T>
  T* get_component() const;

  bool live() const;

 private:
  friend class World;
  friend class GameObject;
  GameObject* game_object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enable_called_ = false;  // on_enable ran and on_disable has not yet
  bool start_queued_ = false;
  std::vector<std::weak_ptr<RoutineState>> routines_;
};

class GameObject : public Object {
 public:
  explicit GameObject(World& world, std::string name);
  ~GameObject() override;

  World& world() const { return *world_; }
  Scene* scene() const { return scene_; }

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool compare_tag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool on);

  // --- hierarchy ---
  GameObject* parent() const { return parent_; }
  // keep_world: the object keeps its place in the world (else its local values stay).
  void set_parent(GameObject* parent, bool keep_world = true);
  const std::vector<GameObject*>& children() const { return children_; }
  size_t child_count() const { return children_.size(); }
  GameObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  // A descendant by name, or by path "a/b/c" of direct children.
  GameObject* find(std::string_view path) const;
  // The path from the root, "root/child/…".
  std::string path() const;
  GameObject* root();
  bool is_child_of(const GameObject* other) const;
  int sibling_index() const;
  void set_sibling_index(int index);

  // --- transform ---
  Vec3 local_position() const { return local_position_; }
  void set_local_position(Vec3 p) {
    local_position_ = p;
    touch_transform();
  }
  float local_rotation() const { return local_rotation_; }  // degrees about z
  void set_local_rotation(float degrees) {
    local_rotation_ = degrees;
    touch_transform();
  }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_scale(Vec3 s) {
    local_scale_ = s;
    touch_transform();
  }
  // The newest transform change (own local values or parent) along the chain to the root: it
  // grows whenever the world transform may have moved, so a reader (the physics) can tell
  // whether anything but itself moved the object since it last looked.
  uint64_t transform_stamp() const;

  Vec3 position() const;
  void set_position(Vec3 world);
  float rotation() const;  // degrees about z in the world
  void set_rotation(float degrees);
  Vec3 lossy_scale() const;
  Quat rotation_quat() const { return Quat::from_z_degrees(rotation()); }
  Vec2 right() const;  // the object's x axis in the world (unit)
  Vec2 up() const;     // its y axis (unit)
  Vec3 transform_point(Vec3 local) const;
  Vec3 inverse_transform_point(Vec3 world) const;
  void translate(Vec3 delta) { set_position(position() + delta); }

  // --- components ---
  template <class T, class... Args>
  T* add_component(Args&&... args);
  template <class T>
  T* get_component() const;
  template <class T>
  std::vector<T*> get_components() const;
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> get_components_in_children(bool include_inactive = false) const;
  template <class T>
  T* get_component_in_parent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Scene;
  Component* attach(std::unique_ptr<Component> c);
  void refresh_active(bool parent_active);
  struct Affine {
    float a, b, c, d, tx, ty;  // x' = a x + c y + tx, y' = b x + d y + ty
  };
  Affine world_affine() const;
  void touch_transform() { transform_version_ = ++detail::g_transform_clock; }

  World* world_;
  Scene* scene_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vec3 local_position_{};
  float local_rotation_ = 0.0f;
  Vec3 local_scale_{1, 1, 1};
  uint64_t transform_version_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

// --- templates ---

template <class T, class... Args>
T* GameObject::add_component(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T*>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::get_component() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::get_component_in_children(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_) return nullptr;
  if (auto* t = get_component<T>()) return t;
  for (auto* ch : children_)
    if (auto* t = ch->get_component_in_children<T>(include_inactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components_in_children(bool include_inactive) const {
  std::vector<T*> out;
  if (!include_inactive && !active_in_hierarchy_) return out;
  for (auto* t : get_components<T>()) out.push_back(t);
  for (auto* ch : children_)
    for (auto* t : ch->get_components_in_children<T>(include_inactive)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::get_component_in_parent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (auto* t = o->get_component<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::get_component() const {
  return game_object_->get_component<T>();
}

}  // namespace eng
