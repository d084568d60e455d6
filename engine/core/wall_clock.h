#pragma once
// The wall clock: the date and time of day the game reads (daily bonus, timers, notifications).
// The system clock unless a test installs its own.
#include <chrono>

namespace eng {

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual std::chrono::system_clock::time_point now() const = 0;
};

// A clock that stands still until moved.
class ManualWallClock : public WallClock {
 public:
  ManualWallClock() = default;
  explicit ManualWallClock(std::chrono::system_clock::time_point t) : now_(t) {}
  std::chrono::system_clock::time_point now() const override { return now_; }
  void set(std::chrono::system_clock::time_point t) { now_ = t; }
  void advance(std::chrono::system_clock::duration d) { now_ += d; }

 private:
  std::chrono::system_clock::time_point now_{};
};

// The installed clock (the system clock until one is set).
const WallClock& wall_clock();
// Installs `clock` (not owned); nullptr restores the system clock.
void set_wall_clock(const WallClock* clock);

}  // namespace eng
