/*
 * Converts dates between calendar fields, Unix time, universal and local time, and the packed
 * saved form. Everything is computed in ticks and clamped to the calendar's range, so results stay
 * within the low 62 bits that packing needs. Local dates pass through universal time when packed,
 * which makes the saved value independent of the writer's zone.
 */
#include "game/Data_manager/types/DateTime.h"

#include <ctime>

#include "engine/core/log.h"
#include "engine/core/wall_clock.h"

namespace rh {

namespace {

constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr int kKindShift = 62;

int64_t clamp_ticks(int64_t t) { return t < 0 ? 0 : (t > DateTime::kMaxTicks ? DateTime::kMaxTicks : t); }

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
  // January and February count as months of the previous year, which puts the leap day at the
  // year's end. For 1970-01-01 the year becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 *
  // 146097 + 135080 - 719468 gives day 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;
}

}  // namespace

int64_t local_utc_offset_ticks(int64_t utc_ticks) {
  int64_t secs = (clamp_ticks(utc_ticks) - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond;
  std::time_t t = std::time_t(secs);
  std::tm local{};
  // If the zone lookup fails, the offset is zero and local time equals universal time.
  if (!localtime_r(&t, &local)) return 0;
  return int64_t(local.tm_gmtoff) * DateTime::kTicksPerSecond;
}

int64_t DateTime::ToBinary() const {
  switch (kind) {
    case DateTimeKind::Utc:
      return int64_t(uint64_t(clamp_ticks(ticks)) | (1ull << kKindShift));
    case DateTimeKind::Local: {
      int64_t utc = ToUniversalTime().ticks;
      // The local kind sets the top bit, so the packed number is negative; a negative value is
      // therefore valid input for FromBinary.
      return int64_t(uint64_t(clamp_ticks(utc)) | (2ull << kKindShift));
    }
    case DateTimeKind::Unspecified:
      break;
  }
  return clamp_ticks(ticks);
}

DateTime DateTime::FromBinary(int64_t packed) {
  uint64_t bits = uint64_t(packed);
  int64_t t = int64_t(bits & kTicksMask);
  unsigned kind_bits = unsigned(bits >> kKindShift);
  // The 62-bit field can hold more than kMaxTicks, so masking alone does not prove the date valid.
  if (t > kMaxTicks) {
    eng::log_error("Дата вне календаря: {}", packed);
    return DateTime{};
  }
  if (kind_bits == 1) return DateTime{t, DateTimeKind::Utc};
  if (kind_bits >= 2) return DateTime{t, DateTimeKind::Utc}.ToLocalTime();
  return DateTime{t, DateTimeKind::Unspecified};
}

DateTime DateTime::UtcNow() {
  auto now = eng::wall_clock().now().time_since_epoch();
  int64_t hundred_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
  return DateTime{clamp_ticks(kUnixEpochTicks + hundred_ns), DateTimeKind::Utc};
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::FromUnixSeconds(int64_t seconds, DateTimeKind kind) {
  return DateTime{clamp_ticks(kUnixEpochTicks + seconds * kTicksPerSecond), kind};
}

DateTime DateTime::Make(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
  int64_t days = days_from_civil(year, unsigned(month), unsigned(day));
  int64_t secs = days * 86400 + int64_t(hour) * 3600 + int64_t(minute) * 60 + second;
  return DateTime{clamp_ticks(kUnixEpochTicks + secs * kTicksPerSecond), kind};
}

DateTime DateTime::ToUniversalTime() const {
  // An unspecified date is taken as already universal and its ticks are kept.
  if (kind != DateTimeKind::Local) return DateTime{ticks, DateTimeKind::Utc};
  // The offset at the local wall time, found from the instant it would be at the current offset.
  int64_t guess = ticks - local_utc_offset_ticks(ticks);
  // The second lookup corrects a first one made on the wrong side of a clock change. If clocks go
  // from +1 to +2 at 01:00 universal, local 01:30 first gets +2 and the guess 23:30; the offset
  // there is +1, giving 00:30.
  int64_t utc = ticks - local_utc_offset_ticks(guess);
  return DateTime{clamp_ticks(utc), DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
  if (kind == DateTimeKind::Local) return *this;
  return DateTime{clamp_ticks(ticks + local_utc_offset_ticks(ticks)), DateTimeKind::Local};
}

DateTime DateTime::AddSeconds(double seconds) const {
  double add = seconds * double(kTicksPerSecond);
  double target = double(ticks) + add;
  // Written as a negation so that NaN also lands here and gives the zero date.
  if (!(target >= 0)) return DateTime{0, kind};
  if (target >= double(kMaxTicks)) return DateTime{kMaxTicks, kind};
  // The range is tested in double before the cast, but the sum is done in integers, since a double
  // cannot hold present-day ticks exactly.
  return DateTime{clamp_ticks(ticks + int64_t(add)), kind};
}

}  // namespace rh
