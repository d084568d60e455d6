#pragma once
// Work handed to the game thread from other threads (network completions, the crash reporter).
// post() may be called from any thread; drain() runs on the game thread once a frame.
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainThreadQueue {
 public:
  void post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(fn));
  }
  // Runs everything posted so far (work posted while draining waits for the next drain).
  void drain() {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(pending_);
    }
    for (auto& fn : batch) fn();
  }
  bool empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

// The game's queue, drained by the frame loop.
MainThreadQueue& main_thread();

}  // namespace eng
