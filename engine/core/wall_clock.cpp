/*
 * Wall clock reads go through one atomic pointer and fall back to the system clock while that
 * pointer is null.
 */
#include "engine/core/wall_clock.h"

#include <atomic>

namespace eng {

namespace {

SystemWallClock system_clock_instance;
std::atomic<WallClock*> installed{nullptr};

}  // namespace

ManualWallClock::ManualWallClock() { set_unix_seconds(1'767'225'600); }  // 2026-01-01 00:00 UTC

void ManualWallClock::set_unix_seconds(long long seconds) { now_ = time_point(std::chrono::seconds(seconds)); }

WallClock& wall_clock() {
  // Acquire pairs with the release store in set_wall_clock, so a thread that sees a clock also
  // sees what was written to it before it was installed.
  WallClock* c = installed.load(std::memory_order_acquire);
  return c ? *c : system_clock_instance;
}

void set_wall_clock(WallClock* clock) { installed.store(clock, std::memory_order_release); }

long long wall_clock_unix_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(wall_clock().now().time_since_epoch()).count();
}

}  // namespace eng
