/*
 * Advances objects, coroutines and scenes frame by frame, putting structural changes off to fixed
 * points. Starts, destroys, loads and components attached during a build collect in queues, which
 * are swapped into local batches so that callbacks can queue more. Destruction has two phases:
 * destroy_now and destroy_component_now run the callbacks and mark things dead, then sweep takes
 * them out of the lists and frees them. Between the two, raw pointers still reach real memory, so
 * the life flag can be checked.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"

namespace eng {

namespace {
World* g_current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
constexpr const char* kKeptSceneName = "DontDestroyOnLoad";
}  // namespace

World& world() {
  if (!g_current) {
    static World fallback;  // only reached by code running with no world set up
    return fallback;
  }
  return *g_current;
}

World* World::current() { return g_current; }

// Saving the previous current world lets worlds nest: the destructor puts it back. The kept scene
// takes handle 1 and the unnamed one handle 2, so scenes built later count from 3.
World::World() {
  previous_current_ = g_current;
  g_current = this;
  auto kept = std::make_unique<Scene>();
  kept->world_ = this;
  kept->name_ = kKeptSceneName;
  kept->handle_ = next_scene_handle_++;
  kept->loaded_ = true;
  kept_scene_ = kept.get();
  scenes_.push_back(std::move(kept));
  // An unnamed scene holds objects made before the first scene load (tests, tools).
  auto first = std::make_unique<Scene>();
  first->world_ = this;
  first->handle_ = next_scene_handle_++;
  first->loaded_ = true;
  active_scene_ = first.get();
  scenes_.push_back(std::move(first));
}

World::~World() {
  shutting_down_ = true;
  // Objects go first, children before parents, with their on_destroy calls.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
    // This pass disables components across the whole world before the next pass destroys any, so
    // on_disable can still reach components of other objects.
    GameObject* o = it->get();
    for (auto& c : o->components_) {
      if (c->enable_called_) {
        c->enable_called_ = false;
        c->on_disable();
      }
    }
  }
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
    for (auto& c : (*it)->components_) {
      c->stop_all_routines();
      c->on_destroy();
      c->mark_dead();
    }
  for (auto& o : objects_) o->mark_dead();
  routines_.clear();
  objects_.clear();
  // Systems last, newest first: the objects' components may have used them until now.
  while (!systems_.empty()) systems_.pop_back();
  if (g_current == this) g_current = previous_current_;
}

// ---------------- objects ----------------

GameObject* Scene::create_object(std::string name, GameObject* parent) {
  return world_->make_object(std::move(name), this, parent);
}

std::vector<GameObject*> Scene::root_objects() const {
  std::vector<GameObject*> out;
  for (auto& o : world_->objects_)
    if (o->scene_ == this && !o->parent_) out.push_back(o.get());
  return out;
}

GameObject* World::create_object(std::string name, GameObject* parent) {
  return make_object(std::move(name), parent ? parent->scene_ : active_scene_, parent);
}

GameObject* World::make_object(std::string name, Scene* scene, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  raw->scene_ = scene;
  if (parent) {
    raw->parent_ = parent;
    raw->scene_ = parent->scene_;
    parent->children_.push_back(raw);
    raw->active_in_hierarchy_ = parent->active_in_hierarchy_;
  }
  objects_.push_back(std::move(obj));
  return raw;
}

// While a scene builder runs, awake and on_enable wait in awake_queue_. Otherwise they run right
// here, unless the object is inactive; then the component stays unawoken until it is activated.
void World::component_attached(Component* c) {
  components_.push_back(c);
  if (building_ > 0) {
    awake_queue_.push_back(c);
    return;
  }
  if (c->game_object_->active_in_hierarchy()) activate_component(c);
}

void World::activate_component(Component* c) {
  if (c->destroy_pending_ || !c->game_object_->active_in_hierarchy()) return;
  // A component still in the queue is skipped because build_scene will activate it; waking it here
  // would run awake in a half-built scene.
  if (building_ > 0 && std::find(awake_queue_.begin(), awake_queue_.end(), c) != awake_queue_.end()) return;
  // Flags are set before the callbacks, so a callback that leads back here does not run awake or
  // on_enable twice. enable_called_ also pairs on_disable with an earlier on_enable.
  if (!c->awoken_) {
    c->awoken_ = true;
    c->awake();
    // awake may have switched things off again
    if (c->destroy_pending_ || !c->game_object_->active_in_hierarchy()) return;
  }
  if (c->enabled_ && !c->enable_called_) {
    c->enable_called_ = true;
    c->on_enable();
    queue_start(c);
  }
}

void World::deactivate_component(Component* c) {
  if (!c->enable_called_) return;
  c->enable_called_ = false;
  c->stop_all_routines();
  c->on_disable();
}

void World::queue_start(Component* c) {
  // start runs once in a component's life: started_ blocks it after a disable and re-enable, and
  // start_queued_ blocks a second entry while one is waiting.
  if (c->started_ || c->start_queued_) return;
  c->start_queued_ = true;
  start_queue_.push_back(c);
}

void World::run_starts() {
  if (start_queue_.empty()) return;
  std::vector<Component*> batch;
  batch.swap(start_queue_);
  for (Component* c : batch) {
    if (c->destroy_pending_ && !*c->alive_) continue;
    c->start_queued_ = false;
    if (c->started_) continue;
    if (!c->is_active_and_enabled()) continue;  // queued again when it is enabled
    c->started_ = true;
    c->start();
  }
}

void World::destroy(GameObject* object, float delay) {
  if (!object || object->destroy_pending_) return;
  if (delay > 0.0f) {
    // The life token lets process_destroys see that the target died earlier without touching freed
    // memory. destroy_pending_ stays false, so an immediate destroy can still overtake this one.
    // At time 10, a delay of 2.5 comes due at 12.5.
    delayed_destroys_.push_back({object, object->life_token(), time_.time + delay});
    return;
  }
  object->destroy_pending_ = true;
  destroy_queue_.push_back(object);
}

void World::destroy(Component* component, float delay) {
  if (!component || component->destroy_pending_) return;
  if (delay > 0.0f) {
    delayed_destroys_.push_back({component, component->life_token(), time_.time + delay});
    return;
  }
  component->destroy_pending_ = true;
  destroy_queue_.push_back(component);
}

void World::dont_destroy_on_load(GameObject* object) {
  if (!object) return;
  GameObject* root = object->root();
  root->scene_ = kept_scene_;
  // The whole tree moves because each object has its own scene_, and unload_scene_now frees the
  // old Scene; a child left behind would point at it.
  std::vector<GameObject*> stack(root->children_.begin(), root->children_.end());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->scene_ = kept_scene_;
    stack.insert(stack.end(), o->children_.begin(), o->children_.end());
  }
}

bool World::is_kept(const GameObject* object) const { return object && object->scene_ == kept_scene_; }

GameObject* World::find(std::string_view name) const {
  for (auto& o : objects_)
    if (*o->alive_ && o->active_in_hierarchy() && o->name() == name && !o->destroy_pending_) return o.get();
  return nullptr;
}

GameObject* World::find_with_tag(std::string_view tag) const {
  for (auto& o : objects_)
    if (*o->alive_ && o->active_in_hierarchy() && o->tag() == tag && !o->destroy_pending_) return o.get();
  return nullptr;
}

void World::destroy_component_now(Component* c) {
  if (!*c->alive_) return;
  // on_disable comes before on_destroy, and on_destroy is skipped for a component whose awake
  // never ran. Listeners are told before mark_dead, while the component still counts as alive.
  if (c->enable_called_) {
    c->enable_called_ = false;
    c->on_disable();
  }
  c->stop_all_routines();
  if (c->awoken_) c->on_destroy();
  on_object_destroyed.raise(*c);
  c->mark_dead();
  needs_sweep_ = true;
}

void World::destroy_now(GameObject* object) {
  if (!*object->alive_) return;
  // Children first, then the object's own components.
  while (!object->children_.empty()) {
    GameObject* child = object->children_.back();
    destroy_now(child);
    // destroy_now normally unlinks the child from this list. A child that was already dead returns
    // early and stays in it, so it is popped here; otherwise the loop would not end.
    if (!object->children_.empty() && object->children_.back() == child) object->children_.pop_back();
  }
  for (size_t i = 0; i < object->components_.size(); ++i) destroy_component_now(object->components_[i].get());
  on_object_destroyed.raise(*object);
  object->mark_dead();
  if (object->parent_) std::erase(object->parent_->children_, object);
  object->parent_ = nullptr;
  needs_sweep_ = true;
}

void World::sweep() {
  if (!needs_sweep_) return;
  needs_sweep_ = false;
  // Dead things leave the lists first; their memory goes only after the frames of their
  // stopped routines are gone, since those frames may still hold pointers to them.
  std::vector<std::unique_ptr<GameObject>> dead_objects;
  std::vector<std::unique_ptr<Component>> dead_components;
  std::erase_if(components_, [](Component* c) { return !*c->alive_; });
  std::erase(start_queue_, nullptr);
  std::erase_if(start_queue_, [](Component* c) { return !*c->alive_; });
  // A destroy asked for this frame of something a scene unload has just taken away.
  std::erase_if(destroy_queue_, [](Object* o) { return !*o->alive_; });
  for (auto& o : objects_) {
    if (!*o->alive_) {
      dead_objects.push_back(std::move(o));
      continue;
    }
    auto& list = o->components_;
    for (auto& c : list)
      if (!*c->alive_) dead_components.push_back(std::move(c));
    std::erase(list, nullptr);
  }
  std::erase(objects_, nullptr);
  // The two dead lists are locals, so they are freed on return, after this call. Components go
  // before their objects, as locals are destroyed in reverse order.
  compact_routines();
}

void World::process_destroys() {
  // Delayed destroys that came due.
  if (!delayed_destroys_.empty()) {
    std::vector<DelayedDestroy> keep;
    for (auto& d : delayed_destroys_) {
      if (!*d.alive) continue;
      if (d.at <= time_.time + 1e-6) {
        d.target->destroy_pending_ = true;
        destroy_queue_.push_back(d.target);
      } else {
        keep.push_back(d);
      }
    }
    delayed_destroys_.swap(keep);
  }
  // Callbacks can ask for more destroys, and looping until the queue is empty handles those in the
  // same frame. Memory is kept until sweep, so the life check also works for an object queued
  // twice.
  while (!destroy_queue_.empty()) {
    std::vector<Object*> batch;
    batch.swap(destroy_queue_);
    for (Object* o : batch) {
      if (!*o->alive_) continue;  // gone with its parent already
      if (auto* go = dynamic_cast<GameObject*>(o)) destroy_now(go);
      else if (auto* c = dynamic_cast<Component*>(o)) destroy_component_now(c);
    }
  }
  sweep();
}

// ---------------- routines ----------------

RoutineHandle World::start_routine(Component* owner, Routine routine) {
  auto state = std::make_shared<RoutineState>();
  state->id = next_routine_id_++;
  state->owner = owner;
  state->world = this;
  // The state takes over the coroutine handle, and the promise gets a raw pointer back to it so
  // that await_suspend knows where to record a wait.
  Routine::Handle h = routine.release();
  h.promise().state = state.get();
  state->root = h;
  state->waiting = h;
  routines_.push_back(state);
  owner->routines_.push_back(state);
  if (owner->routines_.size() > 64)
    std::erase_if(owner->routines_, [](auto& w) {
      auto s = w.lock();
      return !s || s->finished();
    });
  resume(*state);
  return RoutineHandle(state);
}

void World::resume(RoutineState& r) {
  if (r.finished() || !r.waiting) return;
  auto h = r.waiting;
  // The wait is cleared first because the routine sets its next one in await_suspend while it
  // runs. `running` keeps compact_routines from releasing a frame that is still executing.
  r.wait = WaitKind::none;
  r.running = true;
  h.resume();
  r.running = false;
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
  RoutineState* st = h.promise().state;
  st->waiting = h;
  st->wait = kind;
  const Time& t = st->world->time();
  // Waits are stored as absolute times: at game time 3.0, a wait of 0.5 wakes on the first frame
  // at 3.5 or later.
  if (kind == WaitKind::game_seconds) st->wake_at = t.time + amount;
  else if (kind == WaitKind::real_seconds) st->wake_at = t.unscaled_time + amount;
  else if (kind == WaitKind::until) st->predicate = std::move(predicate);
}

void World::resume_routines(bool fixed_step) {
  // The count is taken up front, so routines started during this pass, which have already had
  // their first run, are not polled until the next one.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count && i < routines_.size(); ++i) {
    std::shared_ptr<RoutineState> r = routines_[i];  // a resumed routine may start others
    if (r->finished()) continue;
    bool ready = false;
    switch (r->wait) {
      case WaitKind::fixed_step: ready = fixed_step; break;
      case WaitKind::frame: ready = !fixed_step; break;
      case WaitKind::game_seconds: ready = !fixed_step && time_.time + 1e-6 >= r->wake_at; break;
      case WaitKind::real_seconds: ready = !fixed_step && time_.unscaled_time + 1e-6 >= r->wake_at; break;
      case WaitKind::until: ready = !fixed_step && (!r->predicate || r->predicate()); break;
      case WaitKind::routine: {
        auto o = r->other.lock();
        ready = !fixed_step && (!o || o->finished());
        break;
      }
      case WaitKind::none: break;
    }
    if (ready) resume(*r);
  }
}

void World::compact_routines() {
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& r) { return r->finished() && !r->running; });
}

// ---------------- scenes ----------------

void World::register_scene(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

bool World::has_scene(std::string_view name) const { return builders_.find(name) != builders_.end(); }

Scene* World::scene_by_name(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->loaded_ && s->name_ == name && s.get() != kept_scene_) return s.get();
  return nullptr;
}

bool World::load_scene(std::string_view name) {
  auto op = load_scene_async(name, false);
  if (!op) return false;
  // Starting at 0.9 skips the progress climb, so the next process_loads can build the scene.
  op->progress = 0.9f;
  pending_loads_.back().frames = async_frames_;
  return true;
}

bool World::load_scene_additive(std::string_view name) {
  auto op = load_scene_async(name, true);
  if (!op) return false;
  // With the default of 10 frames, process_loads counts this up to 11, clamps 0.99 to 0.9 and
  // builds the scene in the same pass.
  pending_loads_.back().frames = async_frames_;
  return true;
}

std::shared_ptr<AsyncSceneLoad> World::load_scene_async(std::string_view name, bool additive) {
  if (!has_scene(name)) {
    log_error("Scene \"{}\" is not registered", std::string(name));
    return nullptr;
  }
  auto op = std::make_shared<AsyncSceneLoad>();
  op->name = std::string(name);
  op->additive = additive;
  pending_loads_.push_back({op, 0});
  return op;
}

void World::unload_scene(std::string_view name) { pending_unloads_.emplace_back(name); }

void World::unload_scene_now(Scene* scene) {
  // Roots are collected first because callbacks in destroy_now may create objects and grow
  // objects_. Children need no entry: they go with their root.
  std::vector<GameObject*> doomed;
  for (auto& o : objects_)
    if (o->scene_ == scene && !o->parent_) doomed.push_back(o.get());
  for (auto* o : doomed) destroy_now(o);
  sweep();
  scene->loaded_ = false;
  std::string name = scene->name_;
  if (active_scene_ == scene) active_scene_ = nullptr;
  std::erase_if(scenes_, [&](auto& s) { return s.get() == scene; });
  // There is no break, so the last loaded scene in the list, the newest, becomes active. With none
  // left, active_scene_ stays null.
  if (!active_scene_)
    for (auto& s : scenes_)
      if (s.get() != kept_scene_ && s->loaded_) active_scene_ = s.get();
  on_scene_unloaded.raise(name);
}

void World::build_scene(const std::string& name, bool additive) {
  auto it = builders_.find(name);
  if (it == builders_.end()) return;
  if (!additive) {
    std::vector<Scene*> old;
    for (auto& s : scenes_)
      if (s.get() != kept_scene_) old.push_back(s.get());
    for (Scene* s : old) unload_scene_now(s);
  }
  auto scene = std::make_unique<Scene>();
  scene->world_ = this;
  scene->name_ = name;
  scene->handle_ = next_scene_handle_++;
  Scene* raw = scene.get();
  scenes_.push_back(std::move(scene));
  Scene* previous_active = active_scene_;
  // The new scene is active while the builder runs, so World::create_object puts objects in it. An
  // additive load restores the earlier scene before the queued awakes run.
  active_scene_ = raw;

  // Awake and enable run after the whole scene exists, in the order things were made.
  ++building_;
  it->second(*raw);
  --building_;
  raw->loaded_ = true;
  if (additive && previous_active) active_scene_ = previous_active;
  if (building_ == 0) {
    std::vector<Component*> batch;
    batch.swap(awake_queue_);
    for (Component* c : batch)
      if (*c->alive_) activate_component(c);
  }
  on_scene_loaded.raise(name);
}

void World::process_loads() {
  for (auto& name : pending_unloads_)
    if (Scene* s = scene_by_name(name)) unload_scene_now(s);
  pending_unloads_.clear();

  if (pending_loads_.empty()) return;
  std::vector<PendingLoad> loads;
  loads.swap(pending_loads_);
  std::vector<PendingLoad> waiting;
  for (auto& l : loads) {
    if (l.op->progress < 0.9f) {
      // With 10 frames, the fifth pass gives 0.45. A load at 0.9 with allow_activation off stays
      // in the list and is no longer counted.
      ++l.frames;
      l.op->progress = std::min(0.9f, 0.9f * float(l.frames) / float(async_frames_));
    }
    if (l.op->progress >= 0.9f && l.op->allow_activation) {
      build_scene(l.op->name, l.op->additive);
      l.op->progress = 1.0f;
      l.op->is_done = true;
    } else {
      waiting.push_back(l);
    }
  }
  // Loads asked for while building go after the ones still waiting.
  waiting.insert(waiting.end(), pending_loads_.begin(), pending_loads_.end());
  pending_loads_.swap(waiting);
}

// ---------------- the frame ----------------

void World::step(double real_dt) {
  if (real_dt < 0) real_dt = 0;
  Time& t = time_;
  // The cap and the scale apply to game time alone. With a cap of 0.1 and a scale of 0.5, a 0.3 s
  // frame moves game time by 0.05 and unscaled time by 0.3.
  float game_dt = float(std::min<double>(real_dt, t.maximum_delta_time)) * t.time_scale;
  if (game_dt < 0) game_dt = 0;
  t.unscaled_delta_time = float(real_dt);
  t.delta_time = game_dt;
  t.time += game_dt;
  t.unscaled_time += real_dt;
  ++t.frame_count;

  main_thread().drain();
  run_starts();

  // Physics steps from the accumulator.
  accumulator_ += game_dt;
  int steps = 0;
  // With 0.02 steps, 0.05 in the accumulator gives two steps and carries 0.01 to the next frame.
  // The 1e-9 absorbs rounding so that a full step is not missed.
  while (accumulator_ + 1e-9 >= t.fixed_delta_time && steps < kMaxFixedStepsPerFrame) {
    accumulator_ -= t.fixed_delta_time;
    ++steps;
    t.in_fixed_step = true;
    t.fixed_time += t.fixed_delta_time;
    float saved_dt = t.delta_time;
    t.delta_time = t.fixed_delta_time;
    // Components attached during the loop wait for the next pass, as n is fixed here. Indexing
    // still works when the vector grows.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c && c->live()) c->fixed_update();
    }
    on_fixed_step.raise();
    resume_routines(true);
    t.delta_time = saved_dt;
    t.in_fixed_step = false;
    run_starts();
  }
  // After eight steps a backlog above one step is dropped, so a slow frame does not load later
  // ones with physics. From 0.25, eight 0.02 steps use 0.16 and the remaining 0.09 is discarded.
  if (steps == kMaxFixedStepsPerFrame && accumulator_ > t.fixed_delta_time) accumulator_ = 0;

  {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c && c->live()) c->update();
    }
  }
  on_update.raise();
  resume_routines(false);
  {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c && c->live()) c->late_update();
    }
  }
  on_late_update.raise();

  process_destroys();
  // sweep returns early when nothing died, so routines that simply finished are cleared here.
  compact_routines();
  process_loads();
  on_end_of_frame.raise();
}

}  // namespace eng
