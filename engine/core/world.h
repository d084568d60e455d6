#pragma once
// The World runs the game: it owns every object, the clock, the routines and the scenes, and
// advances them one frame at a time (step). One World is "current" at a time (eng::world()):
// the game's, or a test's.
//
// A frame, in order:
//   1. the clock advances (game time by min(dt, maximum_delta_time) × time_scale)
//   2. work posted to the game thread runs (main_thread())
//   3. start() of components that became live
//   4. physics steps of 0.02 s from the accumulator: fixed_update, the on_fixed_step hooks
//      (the physics world steps there), routines waiting next_fixed_step
//   5. update() of every live component, then the on_update hooks
//   6. routines waiting for the frame, game seconds, real seconds or a condition
//   7. late_update(), then the on_late_update hooks (tweens, cameras)
//   8. end of frame: due delayed destroys, deferred destroys, scene loads and activations,
//      the on_end_of_frame hooks
// Drawing is the frame driver's business, after step().
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace eng {

class Scene {
 public:
  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool is_loaded() const { return loaded_; }
  // Root objects of this scene, in creation order.
  std::vector<GameObject*> root_objects() const;
  GameObject* create_object(std::string name, GameObject* parent = nullptr);

 private:
  friend class World;
  World* world_ = nullptr;
  std::string name_;
  int handle_ = 0;
  bool loaded_ = false;
};

// A scene load running "in the background": progress climbs to 0.9 over a few frames and
// stays there until allow_activation is set; the scene is then built at the end of that frame
// and is_done turns true.
struct AsyncSceneLoad {
  std::string name;
  bool additive = false;
  float progress = 0.0f;
  bool allow_activation = true;
  bool is_done = false;
};

using SceneBuilder = std::function<void(Scene&)>;

// Per-world state of an engine system (the physics world), made on first use by
// World::system<T>() and destroyed after the world's objects, so components can still reach
// it from on_disable / on_destroy while the world goes.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current();

  Time& time() { return time_; }
  const Time& time() const { return time_; }

  // One frame of `real_dt` seconds.
  void step(double real_dt);

  // --- objects ---
  // A new, active root object in the active scene (or under `parent`, in its scene).
  GameObject* create_object(std::string name, GameObject* parent = nullptr);
  // Destroys an object (with its children) or a component at the end of this frame, or after
  // `delay` seconds of game time.
  void destroy(GameObject* object, float delay = 0.0f);
  void destroy(Component* component, float delay = 0.0f);
  // Keeps a root object (the root of `object`) across scene loads.
  void dont_destroy_on_load(GameObject* object);
  bool is_kept(const GameObject* object) const;

  // Search over the open scenes (inactive objects only when asked).
  template <class T>
  T* find_object_of_type(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> find_objects_of_type(bool include_inactive = false) const;
  GameObject* find(std::string_view name) const;
  GameObject* find_with_tag(std::string_view tag) const;
  size_t object_count() const { return objects_.size(); }

  // --- scenes ---
  void register_scene(std::string name, SceneBuilder builder);
  bool has_scene(std::string_view name) const;
  // Replaces the open scenes (kept objects stay) at the end of this frame. Returns false for
  // a name that is not registered (nothing happens then).
  bool load_scene(std::string_view name);
  std::shared_ptr<AsyncSceneLoad> load_scene_async(std::string_view name, bool additive = false);
  bool load_scene_additive(std::string_view name);
  void unload_scene(std::string_view name);
  Scene* active_scene() const { return active_scene_; }
  std::string active_scene_name() const { return active_scene_ ? active_scene_->name() : std::string(); }
  Scene* scene_by_name(std::string_view name) const;
  // Frames an async load takes to reach 0.9.
  void set_async_load_frames(int frames) { async_frames_ = frames < 1 ? 1 : frames; }

  // --- hooks for the engine's systems (physics, tweens, audio, rendering) ---
  Event<> on_fixed_step;
  Event<> on_update;
  Event<> on_late_update;
  Event<> on_end_of_frame;
  Event<Object&> on_object_destroyed;  // an object or component, just before it goes
  Event<const std::string&> on_scene_loaded;
  Event<const std::string&> on_scene_unloaded;

  // --- per-world systems ---
  // The world's T (a WorldSystem constructible from World&), made on first use.
  template <class T>
  T& system();
  // The world's T when it has been made, else nullptr.
  template <class T>
  T* find_system() const;
  // True while the destructor takes the world down (contacts are no longer reported).
  bool shutting_down() const { return shutting_down_; }

  // --- routines (used by Component) ---
  RoutineHandle start_routine(Component* owner, Routine routine);
  size_t routine_count() const { return routines_.size(); }

 private:
  friend class Component;
  friend class GameObject;
  friend class Scene;
  friend struct detail::WaitAwaiter;

  struct PendingLoad {
    std::shared_ptr<AsyncSceneLoad> op;
    int frames = 0;
  };
  struct DelayedDestroy {
    Object* target;
    std::shared_ptr<bool> alive;
    double at;
  };

  GameObject* make_object(std::string name, Scene* scene, GameObject* parent);
  void component_attached(Component* c);
  void activate_component(Component* c);
  void deactivate_component(Component* c);
  void queue_start(Component* c);
  void run_starts();
  void resume(RoutineState& r);
  void resume_routines(bool fixed_step);
  void compact_routines();
  void process_destroys();
  void destroy_now(GameObject* object);
  void destroy_component_now(Component* c);
  void sweep();
  void process_loads();
  void build_scene(const std::string& name, bool additive);
  void unload_scene_now(Scene* scene);

  Time time_;
  double accumulator_ = 0.0;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // every attached component, in attach order (nullptr = gone)
  std::vector<Component*> start_queue_;
  std::vector<Object*> destroy_queue_;
  std::vector<DelayedDestroy> delayed_destroys_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  uint64_t next_routine_id_ = 1;
  bool needs_sweep_ = false;

  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_scene_ = nullptr;
  Scene* kept_scene_ = nullptr;
  int next_scene_handle_ = 1;
  std::vector<PendingLoad> pending_loads_;
  std::vector<std::string> pending_unloads_;
  int async_frames_ = 10;
  int building_ = 0;
  std::vector<Component*> awake_queue_;  // components attached while a builder runs
  World* previous_current_ = nullptr;
  bool shutting_down_ = false;
  std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> systems_;
};

// The current world.
World& world();
inline Time& time() { return world().time(); }

template <class T>
T& World::system() {
  if (T* found = find_system<T>()) return *found;
  auto made = std::make_unique<T>(*this);
  T* raw = made.get();
  systems_.emplace_back(std::type_index(typeid(T)), std::move(made));
  return *raw;
}

template <class T>
T* World::find_system() const {
  for (auto& [type, sys] : systems_)
    if (type == std::type_index(typeid(T))) return static_cast<T*>(sys.get());
  return nullptr;
}

template <class T>
T* World::find_object_of_type(bool include_inactive) const {
  for (auto& o : objects_) {
    if (!*o->life_token() || (!include_inactive && !o->active_in_hierarchy())) continue;
    for (auto& c : o->components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && *c->life_token()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::find_objects_of_type(bool include_inactive) const {
  std::vector<T*> out;
  for (auto& o : objects_) {
    if (!*o->life_token() || (!include_inactive && !o->active_in_hierarchy())) continue;
    for (auto& c : o->components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && *c->life_token()) out.push_back(t);
  }
  return out;
}

}  // namespace eng
