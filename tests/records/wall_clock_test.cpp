// The game's dates read the installed wall clock, so tests can put the calendar anywhere.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/wall_clock.h"
#include "game/Data_manager/types/DateTime.h"

namespace {

struct InstalledClock {
  eng::ManualWallClock clock;
  InstalledClock() { eng::set_wall_clock(&clock); }
  ~InstalledClock() { eng::set_wall_clock(nullptr); }
};

TEST(WallClock, DatesFollowTheInstalledClockAndNullRestoresTheSystemClock) {
  {
    InstalledClock installed;
    installed.clock.set_unix_seconds(1'700'000'000);
    EXPECT_EQ(rh::DateTime::UtcNow(), rh::DateTime::FromUnixSeconds(1'700'000'000));
    EXPECT_EQ(rh::DateTime::Now().ToUniversalTime(), rh::DateTime::FromUnixSeconds(1'700'000'000));

    installed.clock.advance(std::chrono::hours(25));
    EXPECT_EQ(rh::DateTime::UtcNow(), rh::DateTime::FromUnixSeconds(1'700'000'000 + 25 * 3600));
    EXPECT_EQ(eng::wall_clock_unix_seconds(), 1'700'000'000 + 25 * 3600);
  }
  // Back on the machine's clock: within a minute of the real time.
  auto real = std::chrono::system_clock::now();
  auto read = eng::wall_clock().now();
  EXPECT_LT(std::chrono::abs(read - real), std::chrono::minutes(1));
}

}  // namespace
