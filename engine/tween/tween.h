#pragma once
// Tweens: values driven from a start to an end over a duration, on the frame loop.
//
//   auto t = eng::tween::local_move(obj, {3, 0, 0}, 0.5f)->set_ease(eng::Ease::out_quad)
//                ->set_on_complete([] { ... });
//
// A tween runs in game time (stops while the time scale is 0) or in real time
// (set_real_time). It captures its start value when it first runs (after its delay). Loops
// restart or go back and forth (yoyo); -1 loops for ever. A tween is tied to its targets: it
// dies, without callbacks, when any of them is destroyed, and every tween dies on a scene
// change. Killing a tween never calls its completion callback unless asked to.
//
// Keyed tweens (tween::keyed): real time, a callback after each update with the value and one
// at the end; a new keyed tween under a key held by a running one stops that one where it
// stands, without its end callback.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"

namespace eng {

class World;
class Object;
class GameObject;

enum class Ease {
  linear,
  in_quad, out_quad, in_out_quad,
  in_cubic, out_cubic, in_out_cubic,
  in_sine, out_sine, in_out_sine,
  out_back, out_elastic, out_bounce
};
float apply_ease(Ease ease, float p);

enum class LoopType { restart, yoyo };

class Tween;
using TweenRef = std::shared_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;

  // --- settings (each returns the tween for chaining) ---
  TweenRef set_ease(Ease e) { ease_ = e; return self(); }
  TweenRef set_delay(float seconds) { delay_ = seconds < 0 ? 0 : seconds; return self(); }
  TweenRef set_loops(int loops, LoopType type = LoopType::restart) { loops_ = loops == 0 ? 1 : loops; loop_type_ = type; return self(); }
  TweenRef set_real_time(bool on = true) { real_time_ = on; return self(); }
  TweenRef set_on_complete(std::function<void()> f) { on_complete_ = std::move(f); return self(); }
  TweenRef set_on_update(std::function<void()> f) { on_update_ = std::move(f); return self(); }
  TweenRef set_on_kill(std::function<void()> f) { on_kill_ = std::move(f); return self(); }
  // Kept after it completes (to be restarted later); killed only explicitly or with its target.
  TweenRef set_auto_kill(bool on) { auto_kill_ = on; return self(); }
  // The tween dies with `target` (added to the targets it already has).
  TweenRef add_target(Object* target);
  TweenRef set_id(std::string id) { id_ = std::move(id); return self(); }

  // --- control ---
  void kill(bool complete = false);
  void pause() { paused_ = true; }
  void play() { paused_ = false; }
  // Back to the start (before its delay) and playing, with the start values it first took.
  void restart();
  // Jumps to the end (end values, completion callback).
  void complete();

  bool active() const { return !killed_; }
  bool playing() const { return !killed_ && !paused_ && !completed_; }
  bool paused() const { return paused_; }
  bool completed() const { return completed_; }
  bool real_time() const { return real_time_; }
  float duration() const { return duration_; }
  int loops() const { return loops_; }
  double elapsed() const { return elapsed_; }
  const std::string& id() const { return id_; }
  bool targets_alive() const;
  bool has_target(const Object* o) const;

  // Advances by dt seconds (the manager calls it; sequences drive their children through
  // goto_time instead).
  void advance(double dt);
  // Puts the tween at `t` seconds into its loops (no delay), applying the value.
  void goto_time(double t);
  // The whole length: duration × loops (infinite for -1 loops).
  double total_duration() const;

 protected:
  explicit Tween(float duration) : duration_(duration < 0 ? 0 : duration) {}
  TweenRef self() { return shared_from_this(); }
  // Captures start values (first run, and again after restart).
  virtual void startup() {}
  // Applies the eased share p (0..1; may leave that range for overshooting eases).
  virtual void apply(float p) = 0;
  // Sequences reset their children on restart and loop changes.
  virtual void on_rewind() {}

  float duration_;
  Ease ease_ = Ease::out_quad;

 private:
  friend class Tweens;
  friend class Sequence;
  float delay_ = 0.0f;
  int loops_ = 1;
  LoopType loop_type_ = LoopType::restart;
  bool real_time_ = false;
  bool auto_kill_ = true;
  bool paused_ = false;
  bool killed_ = false;
  bool completed_ = false;
  bool started_ = false;
  bool in_sequence_ = false;
  double delay_left_ = -1.0;
  double elapsed_ = 0.0;
  std::string id_;
  std::string key_;
  std::function<void()> on_complete_, on_update_, on_kill_;
  struct Target {
    const Object* object;
    std::weak_ptr<bool> alive;
  };
  std::vector<Target> targets_;
};

// A value tween with a getter (for the start value) and a setter.
template <class T>
class ValueTween : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;
  using Lerp = std::function<T(const T&, const T&, float)>;
  ValueTween(Getter get, Setter set, T to, float duration, Lerp lerp)
      : Tween(duration), get_(std::move(get)), set_(std::move(set)), to_(to), lerp_(std::move(lerp)) {}
  // Starts from this value instead of the one the getter gives.
  TweenRef set_from(T from) {
    from_ = from;
    has_from_ = true;
    return self();
  }
  const T& from() const { return start_; }
  const T& to() const { return to_; }
  const T& value() const { return current_; }

 protected:
  void startup() override { start_ = has_from_ ? from_ : (get_ ? get_() : to_); }
  void apply(float p) override {
    current_ = lerp_(start_, to_, p);
    if (set_) set_(current_);
  }

 private:
  Getter get_;
  Setter set_;
  T to_{}, from_{}, start_{}, current_{};
  bool has_from_ = false;
  Lerp lerp_;
};

// A punch: the value swings around its start by `punch` and comes back to it. `vibrato` is
// swings per second (at least two swings); elasticity 0..1 scales the swings back past the
// start.
class PunchTween : public Tween {
 public:
  PunchTween(std::function<Vec3()> get, std::function<void(const Vec3&)> set, Vec3 punch, float duration, int vibrato,
             float elasticity);

 protected:
  void startup() override;
  void apply(float p) override;

 private:
  std::function<Vec3()> get_;
  std::function<void(const Vec3&)> set_;
  Vec3 punch_, start_;
  int swings_;
  float elasticity_;
};

// Moves along the points (the start point is the position when the tween starts), at an even
// speed by length.
class PathTween : public Tween {
 public:
  PathTween(std::function<Vec3()> get, std::function<void(const Vec3&)> set, std::vector<Vec3> points, float duration);

 protected:
  void startup() override;
  void apply(float p) override;

 private:
  std::function<Vec3()> get_;
  std::function<void(const Vec3&)> set_;
  std::vector<Vec3> points_, path_;
  std::vector<float> lengths_;
};

// Tweens and callbacks placed on one timeline. Its children are driven by it (they are not
// ticked on their own).
class Sequence : public Tween {
 public:
  Sequence() : Tween(0.0f) { ease_ = Ease::linear; }
  // At the end of the timeline.
  TweenRef append(TweenRef t);
  // At the start of the last appended tween (together with it).
  TweenRef join(TweenRef t);
  TweenRef insert(float at, TweenRef t);
  TweenRef append_interval(float seconds);
  TweenRef append_callback(std::function<void()> f);
  TweenRef insert_callback(float at, std::function<void()> f);

 protected:
  void startup() override;
  void apply(float p) override;
  void on_rewind() override;

 private:
  struct Item {
    float at = 0;
    TweenRef tween;
    std::function<void()> callback;
    bool done = false;
  };
  std::vector<Item> items_;
  float last_start_ = 0;
  double last_time_ = -1;
};

// The running tweens of one world. Ticked at the end of the world's late update.
class Tweens {
 public:
  explicit Tweens(World& world);
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  static Tweens* current();

  // Starts ticking `t` (helpers below call it).
  TweenRef add(TweenRef t);
  // Keyed: stops (without callbacks) a running tween under `key`, then starts `t` under it.
  TweenRef add_keyed(const std::string& key, TweenRef t);
  bool key_running(const std::string& key) const;

  void tick(double game_dt, double real_dt);
  void kill_all();
  // Kills every tween with `target` among its targets (or with the id).
  int kill_target(const Object* target, bool complete = false);
  int kill_id(const std::string& id, bool complete = false);
  size_t count() const;
  size_t playing_count() const;

 private:
  World& world_;
  std::vector<TweenRef> tweens_;
  std::unordered_map<std::string, std::weak_ptr<Tween>> keys_;
  ScopedConnection late_, destroyed_, unloaded_;
  Tweens* previous_ = nullptr;
};

namespace tween {

// Shapes of the common tweens. Each is registered with the current Tweens and dies with `obj`.
TweenRef move(GameObject* obj, Vec3 to, float duration);
TweenRef local_move(GameObject* obj, Vec3 to, float duration);
TweenRef move_y(GameObject* obj, float to, float duration);
TweenRef scale(GameObject* obj, Vec3 to, float duration);
TweenRef rotate(GameObject* obj, float degrees, float duration);  // local angle about z
TweenRef punch_scale(GameObject* obj, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
TweenRef punch_position(GameObject* obj, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
TweenRef punch_rotation(GameObject* obj, float degrees, float duration, int vibrato = 10, float elasticity = 1.0f);
TweenRef path(GameObject* obj, std::vector<Vec3> points, float duration);
// A number from `from` to `to`, `on_step` after every update.
TweenRef to_float(float from, float to, float duration, std::function<void(float)> on_step);
TweenRef color(std::function<Color()> get, std::function<void(const Color&)> set, Color to, float duration);
TweenRef sequence();
// A callback after `seconds` (a delay tween).
TweenRef delayed_call(float seconds, std::function<void()> f, bool real_time = false);

// Keyed tweens in real time (see the file's comment). `owner`, when given, kills the tween
// with it.
TweenRef keyed(const std::string& key, Vec3 from, Vec3 to, float duration, Ease ease,
               std::function<void(const Vec3&)> on_update, std::function<void()> on_end = {}, Object* owner = nullptr);
TweenRef keyed(const std::string& key, Color from, Color to, float duration, Ease ease,
               std::function<void(const Color&)> on_update, std::function<void()> on_end = {}, Object* owner = nullptr);
TweenRef keyed(const std::string& key, float from, float to, float duration, Ease ease,
               std::function<void(const float&)> on_update, std::function<void()> on_end = {}, Object* owner = nullptr);

// Unclamped lerps (overshooting eases go past the end).
inline Vec3 lerp3(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
inline float lerp1(const float& a, const float& b, float t) { return a + (b - a) * t; }
inline Color lerpc(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace tween

}  // namespace eng
