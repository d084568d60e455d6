#pragma once
// A run-time member of a part record: the link to the live locomotive, to scene objects or to a
// callback. The part records are copied into the player record and the hand-off record, and a
// copy must never point into a scene, so a copy of a Run_only starts from the value's default,
// and two records compare equal whatever their run-time links hold.
#include <utility>

namespace rh {

template <class T>
class Run_only {
 public:
  Run_only() = default;
  Run_only(T v) : v_(std::move(v)) {}
  Run_only(const Run_only&) {}
  Run_only& operator=(const Run_only&) { return *this; }
  Run_only(Run_only&& o) noexcept : v_(std::move(o.v_)) {}
  Run_only& operator=(Run_only&& o) noexcept {
    v_ = std::move(o.v_);
    return *this;
  }
  Run_only& operator=(T v) {
    v_ = std::move(v);
    return *this;
  }
  bool operator==(const Run_only&) const { return true; }

  T& get() { return v_; }
  const T& get() const { return v_; }
  T& operator*() { return v_; }
  const T& operator*() const { return v_; }
  T* operator->() { return &v_; }
  const T* operator->() const { return &v_; }

 private:
  T v_{};
};

}  // namespace rh
