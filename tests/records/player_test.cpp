// The player record's money operations and the packed date form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "game/Data_manager/types/DateTime.h"
#include "game/Data_manager/types/Player_data_sm.h"
#include "game/Data_manager/types/Record_math.h"
#include "records_env.h"

namespace {

// Bad amounts for the tests below. NaN compares false with every number, so a plain "balance <
// cost" check would not stop it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class PlayerTest : public RecordsTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it creates dm, whose signal the next line connects to.
    RecordsTest::SetUp();
    bank = dm->onBankUpdate.connect([this] { ++bank_updates; });
  }
  rh::Player_data_sm& player() { return dm->Player; }
  // Kept as a member so that the counter stays connected for the whole test body. TearDown
  // destroys dm before this member goes.
  eng::ScopedConnection bank;
  int bank_updates = 0;
};

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  // A half goes to whichever neighbour is even: 2.5 lies between 2 and 3 and gives 2, while 3.5
  // gives 4. The -0.4 row also accepts negative zero, since -0.0 == 0.
  struct Case {
    double in, out;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4, 2}, {2.6, 3}, {-0.4, 0}, {7, 7}};
  for (const auto& c : cases) EXPECT_EQ(rh::round_half_even(c.in), c.out) << c.in;
  // Values outside the 32-bit range stop at its nearest end. NaN has no nearest end and becomes 0.
  EXPECT_EQ(rh::to_int_clamped(1e30), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(rh::to_int_clamped(-1e30), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(rh::to_int_clamped(std::nan("")), 0);
}

TEST_F(PlayerTest, RewardIsRoundedHalfToEvenAndRaisesTheBankEventOnce) {
  player().addReward(2.5f, 3.5f, 1);
  EXPECT_EQ(float(player().safeSilver), 2);
  EXPECT_EQ(float(player().safeGold), 4);
  EXPECT_EQ(int(player().safeBlueprint), 1);
  EXPECT_EQ(bank_updates, 1);
  // Rounding the amount (-1.5 to -2) or the sum (2 - 1.5 = 0.5 to 0) leaves 0 silver either way.
  player().addReward(-1.5f, 0, -1);  // negative rewards take money away
  EXPECT_EQ(float(player().safeSilver), 0);
  EXPECT_EQ(int(player().safeBlueprint), 0);
}

TEST_F(PlayerTest, RewardRefusesNonFiniteAndOverflowingAmounts) {
  // Start from 10 of each, so that an unchanged balance can be told from one reset to zero.
  player().addReward(10, 10, 10);
  bank_updates = 0;
  eng::LogCapture log;
  // Each of these three calls spoils one amount and leaves the others good. Gold and blueprints
  // must still be 10 afterwards, not 11, so one bad amount refuses the whole reward.
  player().addReward(kNaN, 1, 1);
  player().addReward(1, kInf, 1);
  player().addReward(1, 1, std::numeric_limits<int32_t>::max());
  // Each amount is finite by itself, but two of them add up to more than a float can hold. The sum
  // has to be checked too, or silver would become infinite.
  player().addReward(std::numeric_limits<float>::max(), 0, 0);
  player().addReward(std::numeric_limits<float>::max(), 0, 0);
  EXPECT_EQ(float(player().safeGold), 10);
  EXPECT_EQ(int(player().safeBlueprint), 10);
  EXPECT_GE(log.count("Награда отклонена"), 3);
  EXPECT_TRUE(std::isfinite(float(player().safeSilver)));
}

// A cost is paid if the balance covers it or if minus is set, but a NaN, infinite or negative cost
// is refused even with minus. Otherwise a cost of -50 would raise 100 to 150. The balance is not
// rounded up to help: 9.5 does not cover 10.
TEST_F(PlayerTest, PayOperationsFollowTheCoverRule) {
  struct Case {
    const char* what;
    float balance, cost;
    bool minus, paid;
    float left;
  } cases[] = {
      {"exact balance", 10, 10, false, true, 0},
      {"short by a half", 9.5f, 10, false, false, 9.5f},
      {"may go below zero", 4, 10, true, true, -6},
      {"zero cost", 3, 0, false, true, 3},
      {"NaN cost", 100, kNaN, false, false, 100},
      {"NaN cost with minus", 100, kNaN, true, false, 100},
      {"infinite cost with minus", 100, kInf, true, false, 100},
      {"negative cost", 100, -50, false, false, 100},
      {"negative cost with minus", 100, -50, true, false, 100},
  };
  for (const auto& c : cases) {
    // Both balances are set again for each row, because a paid row changes them: 4 - 10 leaves -6.
    player().safeSilver = c.balance;
    player().safeGold = c.balance;
    EXPECT_EQ(player().getSilver(c.cost, c.minus), c.paid) << c.what;
    EXPECT_EQ(float(player().safeSilver), c.left) << c.what;
    EXPECT_EQ(player().getGold(c.cost, c.minus), c.paid) << c.what << " (gold)";
    EXPECT_EQ(float(player().safeGold), c.left) << c.what << " (gold)";
  }
}

TEST_F(PlayerTest, SilverPaymentLogsAsTheGameDoes) {
  player().safeSilver = 5.0f;
  eng::LogCapture log;
  EXPECT_FALSE(player().getSilver(10, false));
  EXPECT_TRUE(log.contains("Запрос серебра 10"));
  // The message gives the cost first and then the balance, both without a fraction when they are
  // whole.
  EXPECT_TRUE(log.contains("Недостаточно денег: 10 / 5"));
  // The refusal above took nothing, so this payment starts from 5 and succeeds only because minus
  // is set.
  EXPECT_TRUE(player().getSilver(10, true));
  EXPECT_TRUE(log.contains("Покупка совершена с возможностью уйти в минус"));
}

TEST_F(PlayerTest, BlueprintPayments) {
  // Minus allows a debt, but not one that wraps round: the last row would fall below the smallest
  // 32-bit integer, so it is refused and the balance stays.
  struct Case {
    int balance, cost;
    bool minus, paid;
    int left;
  } cases[] = {{5, 5, false, true, 0},
               {4, 5, false, false, 4},
               {4, 5, true, true, -1},
               {4, -1, false, false, 4},
               {4, -1, true, false, 4},
               {std::numeric_limits<int32_t>::min() + 1, 5, true, false, std::numeric_limits<int32_t>::min() + 1}};
  for (const auto& c : cases) {
    player().safeBlueprint = c.balance;
    EXPECT_EQ(player().getBlueprint(c.cost, c.minus), c.paid) << c.balance << " - " << c.cost;
    EXPECT_EQ(int(player().safeBlueprint), c.left);
  }
}

TEST_F(PlayerTest, SilverAndBlueprintArePaidTogetherOrNotAtAll) {
  // Every row starts with 150 silver and 3 blueprints. In the first, the silver covers 100 but 3
  // blueprints do not cover 5, so silver must end at 150 and not 50. In the third, both are
  // covered and 50 and 0 are left.
  struct Case {
    float silver_cost;
    int blueprint_cost;
    bool paid;
    float silver_left;
    int blueprints_left;
  } cases[] = {
      {100, 5, false, 150, 3},  // blueprints short: silver given back
      {200, 1, false, 150, 3},  // silver short
      {100, 3, true, 50, 0},   {kNaN, 1, false, 150, 3},
      {10, -2, false, 150, 3},  // a bad blueprint cost costs no silver
  };
  for (const auto& c : cases) {
    player().safeSilver = 150.0f;
    player().safeBlueprint = 3;
    EXPECT_EQ(player().getSilverBlueprint(c.silver_cost, c.blueprint_cost), c.paid) << c.silver_cost;
    EXPECT_EQ(float(player().safeSilver), c.silver_left) << c.silver_cost;
    EXPECT_EQ(int(player().safeBlueprint), c.blueprints_left) << c.silver_cost;
  }
}

TEST_F(PlayerTest, PlainAndMaskedBalancesConvertBothWays) {
  player().addReward(120, 7, 2);
  // The saved text carries the plain fields, so masked balances must be copied into them before a
  // save.
  player().copy_masked_to_plain();
  EXPECT_EQ(player().silver, 120);
  EXPECT_EQ(player().gold, 7);
  EXPECT_EQ(player().blueprint, 2);
  // A fresh record with only its plain fields set, as after a load, shows that the masked values
  // come from the copy.
  rh::Player_data_sm loaded;
  loaded.silver = 9;
  loaded.gold = 8;
  loaded.blueprint = 7;
  loaded.copy_plain_to_masked();
  EXPECT_EQ(float(loaded.safeSilver), 9);
  EXPECT_EQ(float(loaded.safeGold), 8);
  EXPECT_EQ(int(loaded.safeBlueprint), 7);
}

// ---- packed dates ----

class PackedDateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer from getenv. The flag tells an
    // unset variable from an empty one.
    if (tz) saved_tz_ = tz, had_tz_ = true;
    setenv("TZ", "MSK-3", 1);  // three hours east of universal time, no daylight saving
    // Makes the C library read TZ again; a changed variable alone need not affect local time
    // conversions.
    tzset();
  }
  // TZ belongs to the whole process, so it is put back, or removed if it was not set, before other
  // tests run.
  void TearDown() override {
    if (had_tz_)
      setenv("TZ", saved_tz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  std::string saved_tz_;
  bool had_tz_ = false;
};

constexpr int64_t kUtcBit = int64_t(1) << 62;
// Shifted as unsigned because the result needs bit 63, which a signed 64-bit value uses for its
// sign.
constexpr int64_t kLocalBits = int64_t(uint64_t(2) << 62);
// 738885 days after 0001-01-01, at 864000000000 ticks of 100 nanoseconds a day.
constexpr int64_t k2024 = 638396640000000000;  // 2024-01-01 00:00

TEST_F(PackedDateTest, CalendarTicks) {
  EXPECT_EQ(rh::DateTime::Make(1, 1, 1).ticks, 0);
  EXPECT_EQ(rh::DateTime::Make(1970, 1, 1).ticks, rh::DateTime::kUnixEpochTicks);
  EXPECT_EQ(rh::DateTime::Make(2024, 1, 1).ticks, k2024);
  // The last second of year 9999 begins 9999999 ticks before the calendar's last tick.
  EXPECT_EQ(rh::DateTime::Make(9999, 12, 31, 23, 59, 59).ticks, rh::DateTime::kMaxTicks - 9999999);
  EXPECT_EQ(rh::DateTime::FromUnixSeconds(86400).ticks,
            rh::DateTime::kUnixEpochTicks + 86400 * rh::DateTime::kTicksPerSecond);
}

TEST_F(PackedDateTest, KindsArePackedInTheTopTwoBits) {
  const int64_t hours3 = 3 * 3600 * rh::DateTime::kTicksPerSecond;
  struct Case {
    const char* what;
    rh::DateTime date;
    int64_t packed;
  } cases[] = {
      {"unspecified", {k2024, rh::DateTimeKind::Unspecified}, k2024},
      {"universal", {k2024, rh::DateTimeKind::Utc}, k2024 | kUtcBit},
      // a local time keeps the ticks of the same instant in universal time
      {"local", {k2024 + hours3, rh::DateTimeKind::Local}, k2024 | kLocalBits},
      {"zero date", {}, 0},
  };
  for (const auto& c : cases) {
    // One table checks both directions, so packing and unpacking cannot drift apart unnoticed.
    EXPECT_EQ(c.date.ToBinary(), c.packed) << c.what;
    EXPECT_EQ(rh::DateTime::FromBinary(c.packed), c.date) << c.what;
  }
  // A negative packed number is an ordinary local date, so the sign cannot be used to mean "no
  // date".
  EXPECT_LT((rh::DateTime{k2024, rh::DateTimeKind::Local}.ToBinary()), 0);  // the sign bit is a kind bit
}

TEST_F(PackedDateTest, OddPackedValuesReadSafely) {
  const int64_t hours3 = 3 * 3600 * rh::DateTime::kTicksPerSecond;
  // Kind bits 3 (a local time in an ambiguous hour) read as local.
  rh::DateTime ambiguous = rh::DateTime::FromBinary(int64_t(uint64_t(3) << 62) | k2024);
  // The low 62 bits hold universal ticks, so midnight reads back as 03:00 local time in this zone.
  EXPECT_EQ(ambiguous.kind, rh::DateTimeKind::Local);
  EXPECT_EQ(ambiguous.ticks, k2024 + hours3);
  // Ticks beyond the calendar give the zero date.
  eng::LogCapture log;
  EXPECT_EQ(rh::DateTime::FromBinary(rh::DateTime::kMaxTicks + 1), rh::DateTime{});
  // Here the kind bits read as universal and the remaining 62 bits are all ones, which is still
  // past the calendar's end.
  EXPECT_EQ(rh::DateTime::FromBinary(std::numeric_limits<int64_t>::max()), rh::DateTime{});
  EXPECT_TRUE(log.contains("Дата вне календаря"));
}

TEST_F(PackedDateTest, NowSurvivesTheSaveAndThePlayerRecordPacksItsTimer) {
  rh::DateTime now = rh::DateTime::Now();
  EXPECT_EQ(now.kind, rh::DateTimeKind::Local);
  EXPECT_EQ(rh::DateTime::FromBinary(now.ToBinary()), now);
  rh::Player_data_sm p;
  p.TimerToOpenTrain = now.AddSeconds(3600);
  // Packing must come before the copy below, since TimerDataString is the only value handed to the
  // second record.
  p.pack_dates();
  rh::Player_data_sm back;
  back.TimerDataString = p.TimerDataString;
  back.unpack_dates();
  EXPECT_EQ(back.TimerToOpenTrain, p.TimerToOpenTrain);
  // Compared in universal time, which shows that the timer still marks the instant one hour after
  // now.
  EXPECT_EQ(back.TimerToOpenTrain.ToUniversalTime().ticks,
            now.ToUniversalTime().ticks + 3600 * rh::DateTime::kTicksPerSecond);
}

}  // namespace
