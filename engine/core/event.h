#pragma once
// Multicast events. connect() returns a Connection; a ScopedConnection disconnects when it goes
// out of scope. A handler may connect or disconnect any handler (itself included) while the
// event is being raised: a handler disconnected during a raise is not called after that point,
// a handler connected during a raise is first called on the next raise.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

class Connection {
 public:
  Connection() = default;
  explicit Connection(std::weak_ptr<bool> alive) : alive_(std::move(alive)) {}

  void disconnect() {
    if (auto a = alive_.lock()) *a = false;
    alive_.reset();
  }
  bool connected() const {
    auto a = alive_.lock();
    return a && *a;
  }

 private:
  std::weak_ptr<bool> alive_;
};

class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection c) : c_(std::move(c)) {}
  ScopedConnection(ScopedConnection&& o) noexcept : c_(std::exchange(o.c_, Connection{})) {}
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      c_.disconnect();
      c_ = std::exchange(o.c_, Connection{});
    }
    return *this;
  }
  ~ScopedConnection() { c_.disconnect(); }

  void disconnect() { c_.disconnect(); }
  bool connected() const { return c_.connected(); }
  Connection release() { return std::exchange(c_, Connection{}); }

 private:
  Connection c_;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() {
    for (auto& s : slots_) *s.alive = false;
  }

  Connection connect(Handler handler) {
    auto alive = std::make_shared<bool>(true);
    slots_.push_back(Slot{alive, std::make_shared<Handler>(std::move(handler))});
    return Connection(alive);
  }

  void raise(Args... args) {
    // Only the handlers present when the raise starts are called.
    const size_t count = slots_.size();
    ++raising_;
    for (size_t i = 0; i < count && i < slots_.size(); ++i) {
      if (!*slots_[i].alive) continue;
      auto handler = slots_[i].handler;  // keeps it alive if the slot list changes
      (*handler)(args...);
    }
    if (--raising_ == 0) compact();
  }
  void operator()(Args... args) { raise(args...); }

  void disconnect_all() {
    for (auto& s : slots_) *s.alive = false;
    if (raising_ == 0) compact();
  }

  size_t handler_count() const {
    size_t n = 0;
    for (auto& s : slots_) n += *s.alive ? 1 : 0;
    return n;
  }
  bool empty() const { return handler_count() == 0; }

 private:
  struct Slot {
    std::shared_ptr<bool> alive;
    std::shared_ptr<Handler> handler;
  };

  void compact() {
    std::erase_if(slots_, [](const Slot& s) { return !*s.alive; });
  }

  std::vector<Slot> slots_;
  int raising_ = 0;
};

}  // namespace eng
