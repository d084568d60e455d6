#pragma once
// A result that arrives later, completed and consumed on the game thread. Work finished on
// another thread (a gRPC completion, a connect wait) posts its completion through
// eng::main_thread(), so every continuation runs inside the frame loop's drain.
//
// Continuations are added with then(); a C++20 coroutine can also co_await an Async and is
// resumed from the drain that completes it. Copies share one state.
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace rh::backend {

template <class T>
class Async {
 public:
  Async() : state_(std::make_shared<State>()) {}

  static Async Ready(T value) {
    Async a;
    a.complete(std::move(value));
    return a;
  }

  bool ready() const { return state_->value.has_value(); }
  // Only valid once ready().
  const T& value() const { return *state_->value; }

  // Runs `fn` with the value: at once when it is there, else when it is completed.
  void then(std::function<void(const T&)> fn) const {
    if (ready()) fn(*state_->value);
    else state_->waiters.push_back(std::move(fn));
  }

  // The first completion wins; later ones are ignored.
  void complete(T value) const {
    if (state_->value) return;
    state_->value = std::move(value);
    auto waiters = std::move(state_->waiters);
    state_->waiters.clear();
    for (auto& w : waiters) w(*state_->value);
  }

  bool same_as(const Async& other) const { return state_ == other.state_; }

  // Awaitable.
  bool await_ready() const noexcept { return ready(); }
  void await_suspend(std::coroutine_handle<> h) const {
    state_->waiters.push_back([h](const T&) { h.resume(); });
  }
  const T& await_resume() const { return *state_->value; }

 private:
  struct State {
    std::optional<T> value;
    std::vector<std::function<void(const T&)>> waiters;
  };
  std::shared_ptr<State> state_;
};

}  // namespace rh::backend
