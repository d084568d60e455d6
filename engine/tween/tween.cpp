/*
 * Moves values over time: a Tween turns elapsed time into loop, direction and eased progress, and
 * its subclasses write the value for that progress in apply(). The helpers at the end make tweens
 * and register them with the current Tweens manager, whose tick() advances them from the world's
 * late update and drops the killed ones. A Sequence drives its children itself by calling their
 * goto_time(), so the manager skips these. Killing mostly just sets a flag; the list is cleaned at
 * the end of a tick, which lets callbacks kill or add tweens while it is walked.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

// Maps progress 0..1 to eased progress. Results may leave that range: out_back at p = 0.5 gives
// about 1.09, so setters must cope with values past the target.
float apply_ease(Ease ease, float p) {
  switch (ease) {
    case Ease::linear: return p;
    case Ease::in_quad: return p * p;
    case Ease::out_quad: return 1 - (1 - p) * (1 - p);
    case Ease::in_out_quad: return p < 0.5f ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p);
    case Ease::in_cubic: return p * p * p;
    case Ease::out_cubic: { float q = p - 1; return 1 + q * q * q; }
    case Ease::in_out_cubic: { if (p < 0.5f) return 4 * p * p * p; float q = p - 1; return 1 + 4 * q * q * q; }
    case Ease::in_sine: return 1 - std::cos(p * kPi * 0.5f);
    case Ease::out_sine: return std::sin(p * kPi * 0.5f);
    case Ease::in_out_sine: return 0.5f * (1 - std::cos(p * kPi));
    case Ease::out_back: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      float q = p - 1;
      return 1 + c3 * q * q * q + c1 * q * q;
    }
    case Ease::out_elastic: {
      if (p <= 0) return 0;
      // The formula gives about 1.0005 at p = 1, so the end is pinned to land exactly on the
      // target.
      if (p >= 1) return 1;
      return std::pow(2.0f, -10 * p) * std::sin((p * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    }
    case Ease::out_bounce: {
      const float n1 = 7.5625f, d1 = 2.75f;
      // Four arcs of the same parabola that meet at 1. The offsets 0.75, 0.9375 and 0.984375 are
      // the low points of the later arcs, so each bounce is shallower.
      if (p < 1 / d1) return n1 * p * p;
      if (p < 2 / d1) { p -= 1.5f / d1; return n1 * p * p + 0.75f; }
      if (p < 2.5 / d1) { p -= 2.25f / d1; return n1 * p * p + 0.9375f; }
      p -= 2.625f / d1;
      return n1 * p * p + 0.984375f;
    }
  }
  return p;
}

// --- Tween ---

TweenRef Tween::add_target(Object* target) {
  // The life token is kept beside the pointer, so targets_alive() can tell that the object is gone
  // without touching it.
  if (target) targets_.push_back({target, target->life_token()});
  return self();
}

bool Tween::targets_alive() const {
  for (auto& t : targets_) {
    auto a = t.alive.lock();
    if (!a || !*a) return false;
  }
  return true;
}

// Compares addresses without reading the object, which makes it usable while the object is being
// destroyed.
bool Tween::has_target(const Object* o) const {
  for (auto& t : targets_)
    if (t.object == o) return true;
  return false;
}

double Tween::total_duration() const {
  // Infinity keeps `done` in advance() false, so an endless tween runs until it is killed or
  // completed by hand.
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return double(duration_) * loops_;
}

void Tween::goto_time(double t) {
  // Start values are taken at the first step and not at creation, so a delayed or sequenced tween
  // starts from where its object is by then.
  if (!started_) {
    started_ = true;
    startup();
  }
  if (duration_ <= 0.0f) {
    // Without a duration it jumps to its final state. A yoyo with an even number of loops ends
    // where it began, hence progress 0.
    bool back = loop_type_ == LoopType::yoyo && loops_ > 0 && loops_ % 2 == 0;
    apply(apply_ease(ease_, back ? 0.0f : 1.0f));
    return;
  }
  double d = duration_;
  double index = std::floor(t / d);
  // For a duration of 2, t = 5 is loop 2 at local time 1.
  double local = t - index * d;
  // At the very end the division points one loop too far: 3 loops of 2 s at t = 6 give index 3,
  // local 0. That is turned into the end of loop 2, or the value would jump back to its start.
  if (loops_ > 0 && index >= loops_) {
    index = loops_ - 1;
    local = d;
  }
  // Odd yoyo loops run backwards: with duration 2, t = 2.5 has local 0.5, which becomes 1.5, so
  // progress is 0.75.
  if (loop_type_ == LoopType::yoyo && (int64_t(index) % 2) == 1) local = d - local;
  apply(apply_ease(ease_, float(local / d)));
}

void Tween::advance(double dt) {
  if (killed_ || paused_ || completed_) return;
  // A negative value means the delay has not been taken over yet; restart() sets -1 to have it
  // waited out again.
  if (delay_left_ < 0) delay_left_ = delay_;
  if (delay_left_ > 0) {
    delay_left_ -= dt;
    if (delay_left_ > 0) return;
    // The part of the frame beyond the delay is played: 0.1 s of delay in a 0.25 s frame leaves
    // 0.15 s.
    dt = -delay_left_;
    delay_left_ = 0;
  }
  double before = elapsed_;
  elapsed_ += dt;
  double total = total_duration();
  // A restart loop that wraps shows its start again: sequences rewind their children.
  if (duration_ > 0 && loop_type_ == LoopType::restart &&
      std::floor(before / duration_) != std::floor(std::min(elapsed_, total) / duration_) && elapsed_ < total - 1e-6)
    on_rewind();
  // The tolerance ends the tween in this frame when summed frame times fall a hair short, and
  // goto_time() then gets the exact total.
  bool done = elapsed_ >= total - 1e-6;
  goto_time(done ? total : elapsed_);
  // Applying the value runs foreign code, which may have killed this tween; then no further
  // callbacks may run.
  if (killed_) return;
  if (on_update_) on_update_();
  if (done && !killed_) {
    completed_ = true;
    if (on_complete_) {
      auto f = on_complete_;  // the callback may replace it
      f();
    }
    if (auto_kill_) killed_ = true;
  }
}

void Tween::kill(bool complete_first) {
  if (killed_) return;
  if (complete_first && !completed_) complete();
  if (killed_) return;
  killed_ = true;
  if (on_kill_) on_kill_();
}

// A killed tween stays dead, so one that was auto-killed at its end can't be restarted.
void Tween::restart() {
  if (killed_) return;
  elapsed_ = 0;
  delay_left_ = -1;
  completed_ = false;
  paused_ = false;
  on_rewind();
  // Back to the start values it took when it first ran (kept, not taken again).
  if (started_ && targets_alive()) goto_time(0);
}

// Works on a tween that has not run yet too, since goto_time() takes the start values first. The
// delay is skipped.
void Tween::complete() {
  if (killed_ || completed_) return;
  double total = total_duration();
  if (std::isinf(total)) total = duration_;
  goto_time(total);
  completed_ = true;
  if (on_complete_) {
    // Called through a copy, because the callback may replace `on_complete_` while it runs.
    auto f = on_complete_;
    f();
  }
  if (auto_kill_) killed_ = true;
}

// --- PunchTween ---

PunchTween::PunchTween(std::function<Vec3()> get, std::function<void(const Vec3&)> set, Vec3 punch, float duration,
                       int vibrato, float elasticity)
    : Tween(duration), get_(std::move(get)), set_(std::move(set)), punch_(punch),
      swings_(std::max(2, int(std::lround(std::max(0, vibrato) * duration)))), elasticity_(clamp01(elasticity)) {
  // The swings have their own smoothing in apply(), so time runs evenly by default.
  ease_ = Ease::linear;
}

void PunchTween::startup() { start_ = get_ ? get_() : Vec3{}; }

// Goes from one turning point to the next. With vibrato 10 over 0.3 s there are 3 swings: the
// offset runs from 0 to the full punch, then to minus half of it times the elasticity, and back to
// 0.
void PunchTween::apply(float p) {
  auto offset = [&](int k) -> Vec3 {
    if (k <= 0 || k >= swings_) return {};
    float decay = float(swings_ - k) / float(swings_ - 1);
    // Elasticity scales just the swings to the opposite side; at 0 the value returns to the start
    // there instead of passing it.
    float sign = (k % 2 == 1) ? 1.0f : -elasticity_;
    return punch_ * (decay * sign);
  };
  float t = clampf(p, 0.0f, 1.0f) * float(swings_);
  int k = std::min(int(t), swings_ - 1);
  float f = t - float(k);
  // Smoothstep, so the movement slows down at each turning point.
  f = f * f * (3 - 2 * f);
  Vec3 v = start_ + tween::lerp3(offset(k), offset(k + 1), f);
  // Ends on the exact start value, so repeated punches add no drift.
  if (p >= 1.0f) v = start_;
  if (set_) set_(v);
}

// --- PathTween ---

PathTween::PathTween(std::function<Vec3()> get, std::function<void(const Vec3&)> set, std::vector<Vec3> points,
                     float duration)
    : Tween(duration), get_(std::move(get)), set_(std::move(set)), points_(std::move(points)) {
  ease_ = Ease::linear;
}

// The path begins at the object's place at the first step. `lengths_` holds the distance from
// there to each point, so both lists have the same size.
void PathTween::startup() {
  path_.clear();
  path_.push_back(get_ ? get_() : Vec3{});
  for (auto& p : points_) path_.push_back(p);
  lengths_.assign(1, 0.0f);
  for (size_t i = 1; i < path_.size(); ++i) lengths_.push_back(lengths_.back() + Vec3::distance(path_[i - 1], path_[i]));
}

void PathTween::apply(float p) {
  if (path_.empty()) return;
  float total = lengths_.back();
  Vec3 v = path_.back();
  if (total > 0 && p < 1.0f) {
    // Progress is measured along the length, which keeps the speed even across long and short
    // segments. For lengths 0, 3, 7 and p = 0.5 the wanted distance is 3.5, an eighth into the
    // second segment.
    float want = clampf(p, 0.0f, 1.0f) * total;
    for (size_t i = 1; i < path_.size(); ++i) {
      if (lengths_[i] >= want) {
        float seg = lengths_[i] - lengths_[i - 1];
        float f = seg > 0 ? (want - lengths_[i - 1]) / seg : 1.0f;
        v = tween::lerp3(path_[i - 1], path_[i], f);
        break;
      }
    }
  }
  if (set_) set_(v);
}

// --- Sequence ---

TweenRef Sequence::insert(float at, TweenRef t) {
  if (!t) return self();
  // The helpers have already registered the child with the manager; this flag makes tick() skip
  // and drop it, or it would be advanced twice. The sequence keeps it alive from here on.
  t->in_sequence_ = true;
  double len = std::isinf(t->total_duration()) ? t->duration_ : t->total_duration();
  // The child's delay counts once: two loops of 1 s with a delay of 0.5 s, inserted at 1, stretch
  // the sequence to at least 3.5 s.
  len += t->delay_;
  items_.push_back({at, t, {}, false});
  duration_ = std::max(duration_, float(at + len));
  return self();
}

TweenRef Sequence::append(TweenRef t) {
  // Remembered for join(), which starts its tween beside the last appended one. Intervals and
  // callbacks leave this mark where it is.
  last_start_ = duration_;
  return insert(duration_, std::move(t));
}

TweenRef Sequence::join(TweenRef t) { return insert(last_start_, std::move(t)); }

TweenRef Sequence::append_interval(float seconds) {
  duration_ += std::max(0.0f, seconds);
  return self();
}

TweenRef Sequence::append_callback(std::function<void()> f) { return insert_callback(duration_, std::move(f)); }

TweenRef Sequence::insert_callback(float at, std::function<void()> f) {
  items_.push_back({at, nullptr, std::move(f), false});
  duration_ = std::max(duration_, at);
  return self();
}

void Sequence::startup() { last_time_ = -1; }

void Sequence::on_rewind() {
  // Backwards, so that when several children move the same value the earliest writes last. After a
  // move 0 to 1 and a move 1 to 2, the value ends at 0.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    it->done = false;
    // A child that has not started is left alone, since goto_time() would take its start values
    // too early.
    if (it->tween && it->tween->started_ && it->tween->targets_alive()) it->tween->goto_time(0);
    if (it->tween) it->tween->completed_ = false;
  }
  last_time_ = -1;
}

void Sequence::apply(float p) {
  double T = double(p) * duration_;
  // Items run in the order they were added, not by time, which matters when one large step passes
  // several of them.
  for (auto& item : items_) {
    if (T + 1e-9 < item.at) continue;
    if (!item.tween) {
      if (!item.done) {
        // Marked before the call, so the callback runs once per pass; on_rewind() clears the mark
        // for the next loop.
        item.done = true;
        if (item.callback) item.callback();
      }
      continue;
    }
    Tween& c = *item.tween;
    if (c.killed_ || !c.targets_alive()) continue;
    double local = T - item.at - c.delay_;
    if (local < 0) continue;
    double len = std::isinf(c.total_duration()) ? c.duration_ : c.total_duration();
    c.goto_time(std::min(local, len));
    if (c.on_update_) c.on_update_();
    if (local >= len - 1e-6 && !item.done) {
      item.done = true;
      // Marked complete but not killed, whatever its auto-kill setting, so that a looping sequence
      // can play the child again.
      c.completed_ = true;
      if (c.on_complete_) {
        auto f = c.on_complete_;
        f();
      }
    }
  }
  last_time_ = T;
}

// --- Tweens ---

namespace {
Tweens* g_tweens = nullptr;
}

Tweens* Tweens::current() { return g_tweens; }

Tweens::Tweens(World& world) : world_(world) {
  // The newest manager becomes the current one, and the destructor puts the former one back.
  previous_ = g_tweens;
  g_tweens = this;
  late_ = world.on_late_update.connect([this] {
    const Time& t = world_.time();
    tick(t.delta_time, t.unscaled_delta_time);
  });
  destroyed_ = world.on_object_destroyed.connect([this](Object& o) { kill_target(&o); });
  // A scene unload stops everything in the list, including tweens on objects that are kept across
  // scenes.
  unloaded_ = world.on_scene_unloaded.connect([this](const std::string&) { kill_all(); });
}

Tweens::~Tweens() {
  if (g_tweens == this) g_tweens = previous_;
}

TweenRef Tweens::add(TweenRef t) {
  if (t) tweens_.push_back(t);
  return t;
}

// One running tween per key: a new one stops the old. A null tween just stops the old one and
// registers nothing.
TweenRef Tweens::add_keyed(const std::string& key, TweenRef t) {
  auto it = keys_.find(key);
  if (it != keys_.end()) {
    if (auto old = it->second.lock(); old && old != t) old->killed_ = true;  // where it stands, no callbacks
  }
  if (t) {
    t->key_ = key;
    keys_[key] = t;
  }
  return add(t);
}

bool Tweens::key_running(const std::string& key) const {
  auto it = keys_.find(key);
  if (it == keys_.end()) return false;
  auto t = it->second.lock();
  return t && t->active() && !t->completed();
}

void Tweens::tick(double game_dt, double real_dt) {
  // The count is taken first, so tweens added by callbacks wait for the next tick. The second
  // bound is needed because a callback may empty the list through kill_all().
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n && i < tweens_.size(); ++i) {
    // Holds its own reference, as the list may be reallocated or cleared while advance() runs
    // callbacks.
    TweenRef t = tweens_[i];
    if (t->killed_ || t->in_sequence_) continue;  // a sequence drives its own children
    if (!t->targets_alive()) {
      t->killed_ = true;
      continue;
    }
    t->advance(t->real_time_ ? real_dt : game_dt);
  }
  std::erase_if(tweens_, [](const TweenRef& t) { return t->killed_ || t->in_sequence_; });
  // Keys hold weak references, so dead entries do no harm and are swept out just when they clearly
  // outnumber the tweens.
  if (keys_.size() > 64 && keys_.size() > tweens_.size() * 2)
    std::erase_if(keys_, [](auto& kv) { return kv.second.expired() || kv.second.lock()->killed_; });
}

void Tweens::kill_all() {
  auto all = std::move(tweens_);
  tweens_.clear();
  for (auto& t : all) t->killed_ = true;
  keys_.clear();
}

// Without `complete` the tweens are just flagged and no callback runs; with it they go through
// kill(), so they finish first.
int Tweens::kill_target(const Object* target, bool complete) {
  int n = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    TweenRef t = tweens_[i];
    if (!t->killed_ && t->has_target(target)) {
      if (complete) t->kill(true);
      else t->killed_ = true;
      ++n;
    }
  }
  return n;
}

// Unlike kill_target(), this goes through kill() in both cases, so on_kill_ can run even without
// completing.
int Tweens::kill_id(const std::string& id, bool complete) {
  int n = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    TweenRef t = tweens_[i];
    if (!t->killed_ && t->id_ == id) {
      t->kill(complete);
      ++n;
    }
  }
  return n;
}

size_t Tweens::count() const {
  return size_t(std::count_if(tweens_.begin(), tweens_.end(), [](const TweenRef& t) { return !t->killed_; }));
}

size_t Tweens::playing_count() const {
  return size_t(std::count_if(tweens_.begin(), tweens_.end(), [](const TweenRef& t) { return t->playing(); }));
}

// --- helpers ---

namespace tween {

namespace {
TweenRef reg(TweenRef t) {
  if (Tweens* m = Tweens::current()) return m->add(std::move(t));
  // Warns once per program run, so that code making tweens each frame doesn't flood the log.
  static bool warned = false;
  if (!warned) log_warning("A tween was made with no tween system running; it will not move");
  warned = true;
  return t;
}

TweenRef reg_keyed(const std::string& key, TweenRef t) {
  if (Tweens* m = Tweens::current()) return m->add_keyed(key, std::move(t));
  return reg(std::move(t));
}

template <class T>
std::shared_ptr<ValueTween<T>> value(std::function<T()> get, std::function<void(const T&)> set, T to, float d,
                                     T (*lerp)(const T&, const T&, float)) {
  return std::make_shared<ValueTween<T>>(std::move(get), std::move(set), to, d, lerp);
}
}  // namespace

TweenRef move(GameObject* o, Vec3 to, float d) {
  auto t = value<Vec3>([o] { return o->position(); }, [o](const Vec3& v) { o->set_position(v); }, to, d, lerp3);
  // The setters here hold a plain pointer; the target is what makes tick() drop the tween before
  // they touch a destroyed object.
  t->add_target(o);
  return reg(t);
}

TweenRef local_move(GameObject* o, Vec3 to, float d) {
  auto t = value<Vec3>([o] { return o->local_position(); }, [o](const Vec3& v) { o->set_local_position(v); }, to, d,
                       lerp3);
  t->add_target(o);
  return reg(t);
}

TweenRef move_y(GameObject* o, float to, float d) {
  auto t = value<float>([o] { return o->position().y; },
                        [o](const float& y) {
                          // Reads the position anew at each step, so something else can move x and
                          // z meanwhile.
                          Vec3 p = o->position();
                          p.y = y;
                          o->set_position(p);
                        },
                        to, d, lerp1);
  t->add_target(o);
  return reg(t);
}

TweenRef scale(GameObject* o, Vec3 to, float d) {
  auto t = value<Vec3>([o] { return o->local_scale(); }, [o](const Vec3& v) { o->set_local_scale(v); }, to, d, lerp3);
  t->add_target(o);
  return reg(t);
}

TweenRef rotate(GameObject* o, float deg, float d) {
  auto t = value<float>([o] { return o->local_rotation(); }, [o](const float& v) { o->set_local_rotation(v); }, deg, d,
                        lerp1);
  t->add_target(o);
  return reg(t);
}

TweenRef punch_scale(GameObject* o, Vec3 punch, float d, int vibrato, float elasticity) {
  auto t = std::make_shared<PunchTween>([o] { return o->local_scale(); }, [o](const Vec3& v) { o->set_local_scale(v); },
                                        punch, d, vibrato, elasticity);
  t->add_target(o);
  return reg(t);
}

TweenRef punch_position(GameObject* o, Vec3 punch, float d, int vibrato, float elasticity) {
  auto t = std::make_shared<PunchTween>([o] { return o->local_position(); },
                                        [o](const Vec3& v) { o->set_local_position(v); }, punch, d, vibrato, elasticity);
  t->add_target(o);
  return reg(t);
}

TweenRef punch_rotation(GameObject* o, float deg, float d, int vibrato, float elasticity) {
  // The angle travels in x of a vector, so PunchTween serves rotations as well.
  auto t = std::make_shared<PunchTween>([o] { return Vec3{o->local_rotation(), 0, 0}; },
                                        [o](const Vec3& v) { o->set_local_rotation(v.x); }, Vec3{deg, 0, 0}, d, vibrato,
                                        elasticity);
  t->add_target(o);
  return reg(t);
}

TweenRef path(GameObject* o, std::vector<Vec3> points, float d) {
  auto t = std::make_shared<PathTween>([o] { return o->position(); }, [o](const Vec3& v) { o->set_position(v); },
                                       std::move(points), d);
  t->add_target(o);
  return reg(t);
}

TweenRef to_float(float from, float to, float d, std::function<void(float)> on_step) {
  auto t = value<float>({}, [f = std::move(on_step)](const float& v) {
    if (f) f(v);
  }, to, d, lerp1);
  // There is no getter to read a start from, so it is given here. No target is set either: a
  // caller whose `on_step` uses an object should add it with add_target().
  t->set_from(from);
  return reg(t);
}

TweenRef color(std::function<Color()> get, std::function<void(const Color&)> set, Color to, float d) {
  return reg(value<Color>(std::move(get), std::move(set), to, d, lerpc));
}

TweenRef sequence() { return reg(std::make_shared<Sequence>()); }

// A tween with no setter, used for its completion callback. `f` does not run inside this call,
// even for 0 seconds, and killing the tween without completing it cancels the call.
TweenRef delayed_call(float seconds, std::function<void()> f, bool real_time) {
  auto t = value<float>({}, {}, 1.0f, seconds, lerp1);
  t->set_from(0.0f);
  t->set_ease(Ease::linear)->set_real_time(real_time)->set_on_complete(std::move(f));
  return reg(t);
}

namespace {
template <class T>
TweenRef keyed_impl(const std::string& key, T from, T to, float d, Ease ease, std::function<void(const T&)> on_update,
                    std::function<void()> on_end, Object* owner, T (*lerp)(const T&, const T&, float)) {
  auto t = value<T>({}, std::move(on_update), to, d, lerp);
  t->set_from(from);
  // Real time, so keyed tweens go on while the game's time scale is 0.
  t->set_ease(ease)->set_real_time(true);
  if (on_end) t->set_on_complete(std::move(on_end));
  if (owner) t->add_target(owner);
  return reg_keyed(key, t);
}
}  // namespace

TweenRef keyed(const std::string& key, Vec3 from, Vec3 to, float d, Ease ease,
               std::function<void(const Vec3&)> on_update, std::function<void()> on_end, Object* owner) {
  return keyed_impl<Vec3>(key, from, to, d, ease, std::move(on_update), std::move(on_end), owner, lerp3);
}
TweenRef keyed(const std::string& key, Color from, Color to, float d, Ease ease,
               std::function<void(const Color&)> on_update, std::function<void()> on_end, Object* owner) {
  return keyed_impl<Color>(key, from, to, d, ease, std::move(on_update), std::move(on_end), owner, lerpc);
}
TweenRef keyed(const std::string& key, float from, float to, float d, Ease ease,
               std::function<void(const float&)> on_update, std::function<void()> on_end, Object* owner) {
  return keyed_impl<float>(key, from, to, d, ease, std::move(on_update), std::move(on_end), owner, lerp1);
}

}  // namespace tween

}  // namespace eng
