#pragma once
// Routines: timed work written as C++20 coroutines, run on the frame loop.
//
//   eng::Routine Blink(Lamp* lamp) {
//     for (;;) {
//       lamp->toggle();
//       co_await eng::wait_seconds(0.5f);     // game time: stops while time_scale is 0
//     }
//   }
//   handle = start_routine(Blink(this));     // inside a Component
//
// Waits: wait_seconds (game time), wait_real_seconds (real time), next_frame(),
// next_fixed_step(), wait_until(predicate), wait_while(predicate), another Routine
// (co_await SubRoutine() runs it to its end, then goes on), and a RoutineHandle of a routine
// started elsewhere (resumes when that one ends or is stopped).
//
// A routine belongs to the component that started it: it stops when the component is disabled
// or destroyed, or through stop_routine / stop_all_routines. A stopped routine is never resumed
// again; its frame (and every local in it) is destroyed outside any running routine.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

class Component;
class World;

enum class WaitKind { none, frame, fixed_step, game_seconds, real_seconds, until, routine };

struct RoutineState {
  uint64_t id = 0;
  Component* owner = nullptr;
  World* world = nullptr;
  std::coroutine_handle<> root;      // owned: destroyed with the state
  std::coroutine_handle<> waiting;   // the innermost coroutine to resume
  WaitKind wait = WaitKind::none;
  double wake_at = 0.0;
  std::function<bool()> predicate;   // for until
  std::weak_ptr<RoutineState> other; // for routine
  bool stopped = false;
  bool done = false;
  bool running = false;

  bool finished() const { return stopped || done; }
  ~RoutineState() {
    if (root) root.destroy();
  }
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept {
      auto& p = h.promise();
      if (p.continuation) return p.continuation;
      if (p.state) {
        p.state->done = true;
        p.state->wait = WaitKind::none;
      }
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    // The game's code throws nothing; an escaping exception is a bug worth stopping on.
    void unhandled_exception() { std::terminate(); }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool valid() const { return bool(handle_); }
  // Hands the coroutine over (used by the scheduler).
  Handle release() { return std::exchange(handle_, {}); }

  // co_await on a Routine runs it as a part of the awaiting routine.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    handle_.promise().state = parent.promise().state;
    handle_.promise().continuation = parent;
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// Names a started routine; reads as not running once it ended or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool running() const {
    auto s = state_.lock();
    return s && !s->finished();
  }
  explicit operator bool() const { return running(); }
  std::weak_ptr<RoutineState> state() const { return state_; }

  // Waiting on a handle from another routine.
  bool await_ready() const noexcept { return !running(); }
  void await_suspend(Routine::Handle h) const noexcept {
    RoutineState* st = h.promise().state;
    st->waiting = h;
    st->wait = WaitKind::routine;
    st->other = state_;
  }
  void await_resume() const noexcept {}

 private:
  std::weak_ptr<RoutineState> state_;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double amount = 0.0;
  std::function<bool()> predicate;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};
}  // namespace detail

// Game seconds (scaled; stopped while the time scale is 0).
inline detail::WaitAwaiter wait_seconds(float seconds) { return {WaitKind::game_seconds, seconds, {}}; }
// Real seconds (unscaled; run on while the game is paused).
inline detail::WaitAwaiter wait_real_seconds(float seconds) { return {WaitKind::real_seconds, seconds, {}}; }
// Resumes on the next frame (after that frame's updates).
inline detail::WaitAwaiter next_frame() { return {WaitKind::frame, 0.0, {}}; }
// Resumes after the next physics step.
inline detail::WaitAwaiter next_fixed_step() { return {WaitKind::fixed_step, 0.0, {}}; }
// Resumes on the first frame at which `predicate` holds (checked once a frame). Keep what the
// predicate captures trivially destructible (pointers, handles): GCC 12 can destroy a temporary
// of a co_await operand twice, which frees a captured shared_ptr under a live copy. To wait on
// something owned, poll it: `while (tween->playing()) co_await eng::next_frame();`.
inline detail::WaitAwaiter wait_until(std::function<bool()> predicate) {
  return {WaitKind::until, 0.0, std::move(predicate)};
}
inline detail::WaitAwaiter wait_while(std::function<bool()> predicate) {
  return {WaitKind::until, 0.0, [p = std::move(predicate)] { return !p(); }};
}

}  // namespace eng
