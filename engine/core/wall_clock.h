#pragma once
// The wall clock: the calendar time every date rule of the game reads (daily bonus, new-train
// timer, notifications, saved dates). It is one injectable source so tests can put the calendar
// anywhere; the game's played time and timeouts use the world's clock or steady clocks instead.
//
//   eng::wall_clock().now()          the current calendar time
//   eng::set_wall_clock(&clock)      install another clock (not owned; nullptr: the system's)
//   eng::ManualWallClock             a clock that moves only when told (tests)
#include <chrono>

namespace eng {

class WallClock {
 public:
  using time_point = std::chrono::system_clock::time_point;
  virtual ~WallClock() = default;
  virtual time_point now() const = 0;
};

// The machine's calendar clock.
class SystemWallClock final : public WallClock {
 public:
  time_point now() const override { return std::chrono::system_clock::now(); }
};

// Stands still until set or advanced. Starts at 2026-01-01 00:00:00 UTC.
class ManualWallClock final : public WallClock {
 public:
  ManualWallClock();
  explicit ManualWallClock(time_point at) : now_(at) {}

  time_point now() const override { return now_; }
  void set(time_point at) { now_ = at; }
  void set_unix_seconds(long long seconds);
  void advance(std::chrono::system_clock::duration by) { now_ += by; }

 private:
  time_point now_;
};

// The installed clock (the system's unless a test installed another).
WallClock& wall_clock();
// Installs `clock` (not owned; it must outlive its use). nullptr restores the system clock.
void set_wall_clock(WallClock* clock);

// Seconds since 1970-01-01 UTC of the installed clock.
long long wall_clock_unix_seconds();

}  // namespace eng
