#pragma once
// Dates as the player record keeps them: 100-nanosecond ticks since 0001-01-01 00:00, with a
// kind (unspecified, universal, local). The packed 64-bit form puts the ticks in the low 62 bits
// and the kind in the top two; a local date is packed as the ticks of the same instant in
// universal time and unpacked into the local time of the machine that reads it.
#include <chrono>
#include <cstdint>

namespace rh {

enum class DateTimeKind : int32_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  int64_t ticks = 0;  // in the date's own kind of time
  DateTimeKind kind = DateTimeKind::Unspecified;

  bool operator==(const DateTime&) const = default;

  // The packed form.
  int64_t ToBinary() const;
  // From the packed form. Ticks beyond the calendar give the zero date (logged); kind bits 3
  // (a local time in an ambiguous hour) read as local.
  static DateTime FromBinary(int64_t packed);

  static DateTime UtcNow();
  static DateTime Now();  // local
  static DateTime FromUnixSeconds(int64_t seconds, DateTimeKind kind = DateTimeKind::Utc);
  // Calendar date and time of day (no range check beyond the calendar).
  static DateTime Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                       DateTimeKind kind = DateTimeKind::Unspecified);

  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;
  DateTime AddSeconds(double seconds) const;
  // Whole seconds since 1970-01-01 of the date's own clock.
  int64_t UnixSeconds() const { return (ticks - kUnixEpochTicks) / kTicksPerSecond; }
};

// The local zone's offset from universal time at a universal instant, in ticks (tests set TZ).
int64_t local_utc_offset_ticks(int64_t utc_ticks);

}  // namespace rh
