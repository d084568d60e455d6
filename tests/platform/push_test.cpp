// Local notifications: fire times from an injected clock and random source, emoji, a second
// schedule replacing the first, permission, and the schedule kept on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/services/local_notifications.h"
#include "game/menu/PushNotification.h"
#include "tests/platform/fakes.h"

namespace rh::test {
namespace {

// Fixture that fixes what a fire time depends on: the time zone, the clock and the random source.
// The zone is set for the whole process and `Translate` is static, so the destructor puts both
// back for the tests that follow.
class PushTest : public PlatformTest {
 protected:
  PushTest() {
    // The value is copied into a string before `setenv`, which may invalidate the pointer `getenv`
    // returned. `had_tz_` keeps an unset variable apart from an empty one, so the destructor can
    // unset it again.
    old_tz_ = std::getenv("TZ") ? std::getenv("TZ") : "";
    had_tz_ = std::getenv("TZ") != nullptr;
    setenv("TZ", "UTC", 1);
    tzset();
    dir = std::filesystem::temp_directory_path() /
          ("rh_push_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    service = std::make_unique<eng::FileNotificationService>(dir / "notifications.json");
    eng::install_notifications(service.get());
  }
  ~PushTest() override {
    // Uninstalled first, because the global holds a plain pointer to the service that this fixture
    // owns and is about to destroy.
    eng::install_notifications(nullptr);
    PushNotification::Translate = nullptr;
    if (had_tz_) setenv("TZ", old_tz_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    std::filesystem::remove_all(dir);
  }
  // 2026-03-10 09:00:00 UTC
  static constexpr std::time_t kNine = 1773133200;
  // Midnight of the same UTC day. The expected times below count hours from here, which holds just
  // because the constructor set the zone to UTC.
  static constexpr std::time_t kMidnight = kNine - 9 * 3600;

  // Creates a component whose clock stands at `kNine`; the schedule appears after a later `run()`.
  // Each call reseeds the one shared `rng`, so a second component restarts the generator the first
  // one points to.
  PushNotification* make(std::vector<PushMessage> msgs, uint32_t seed = 7) {
    auto* p = world.create_object("Push")->add_component<PushNotification>();
    p->ChannelID = "railhaul_default";
    p->messages = std::move(msgs);
    p->Clock = [] { return kNine; };
    rng = eng::RandomSource(seed);
    p->Random = &rng;
    return p;
  }

  std::filesystem::path dir;
  std::unique_ptr<eng::FileNotificationService> service;
  eng::RandomSource rng;
  std::string old_tz_;
  bool had_tz_ = false;
};

// The table shows the rule: the sum of delay and random counts as hours from today's midnight, and
// a time that is not after now moves on by whole days until it is. For 2 and 3 that is 05:00,
// already passed at 09:00, so 5 + 24 = 29 hours. For 48 and 1 the time is ahead and stays at 49
// hours. The largest delay plus 7 would not fit an `int`; the result stops at 3660 days.
TEST_F(PushTest, FireTimeTable) {
  struct Case {
    int delay, random;
    std::time_t expected;
  };
  const Case cases[] = {
      {20, 0, kMidnight + 20 * 3600},
      {20, 7, kMidnight + 27 * 3600},  // 03:00 next day
      {9, 0, kMidnight + 33 * 3600},   // 09:00 exactly now: passed, moved a day
      {2, 3, kMidnight + 29 * 3600},   // 05:00 passed: 05:00 tomorrow
      {48, 1, kMidnight + 49 * 3600},
      // Hostile settings: never due at once, never an overflow.
      {-30, 0, kMidnight + 18 * 3600},   // 18:00 of some earlier day: 18:00 today
      {-2, 1, kMidnight + 23 * 3600},    // 23:00 yesterday: 23:00 today
      {-27, 3, kMidnight + 24 * 3600},   // 00:00: tomorrow's midnight
      {2147483647, 7, kMidnight + 10LL * 366 * 24 * 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "delay " << c.delay << " random " << c.random);
    EXPECT_EQ(PushNotification::FireTime(kNine, c.delay, c.random), c.expected);
  }
}

TEST_F(PushTest, ScheduleFromTheInjectedClockAndRandomSource) {
  // `t1` yields emoji codes, so the title check shows that codes are replaced after translation.
  // Other terms get a prefix, which shows that the text is translated too.
  PushNotification::Translate = [](const std::string& term) {
    return term == "t1" ? std::string(":locomotive: Поезд ждёт! :fire:") : "text of " + term;
  };
  make({{"t1", "b1", 20, "intent_a"}, {"t2", "b2", 1, "intent_b"}});
  run(0.05);
  const auto& s = service->scheduled();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].title, "\U0001F682 Поезд ждёт! \U0001F525");
  EXPECT_EQ(s[0].text, "text of b1");
  EXPECT_EQ(s[0].small_icon, "icon_0");
  EXPECT_EQ(s[0].large_icon, "icon_1");
  EXPECT_EQ(s[0].intent_data, "intent_a");
  EXPECT_EQ(s[0].channel_id, "railhaul_default");
  // A second generator with the seed `make()` used repeats the component's draws. The draws must
  // be taken in message order, one for each message, or the expected times go to the wrong
  // reminders.
  eng::RandomSource same(7);
  const int r0 = same.range(0, 8), r1 = same.range(0, 8);
  EXPECT_EQ(s[0].fire_time, PushNotification::FireTime(kNine, 20, r0));
  EXPECT_EQ(s[1].fire_time, PushNotification::FireTime(kNine, 1, r1));
  for (const auto& n : s) {
    // The second message is the telling one: 1 hour plus a draw of 0 to 7 gives 01:00 to 08:00,
    // all before 09:00, so it must move to tomorrow.
    EXPECT_GT(n.fire_time, kNine);  // never in the past
  }
  EXPECT_GE(s[0].fire_time, kMidnight + 20 * 3600);
  EXPECT_LE(s[0].fire_time, kMidnight + 27 * 3600);
  // Two messages share one channel; it is not registered again for the second.
  ASSERT_EQ(service->channels().size(), 1u);
  EXPECT_EQ(service->channels()[0].name, "Default Channel");
  EXPECT_EQ(service->channels()[0].description, "Generic notifications");
  EXPECT_EQ(service->channels()[0].importance, 3);
}

TEST_F(PushTest, ASecondVisitReplacesTheSchedule) {
  make({{"a", "a", 20, "1"}, {"b", "b", 30, "2"}});
  run(0.05);
  // The first component is still in the world. Two reminders instead of four, with intents 3 and
  // 4, show that its schedule was replaced and not added to.
  make({{"c", "c", 40, "3"}, {"d", "d", 50, "4"}}, 9);
  run(0.05);
  ASSERT_EQ(service->scheduled().size(), 2u);
  EXPECT_EQ(service->scheduled()[0].intent_data, "3");
  // The schedule is kept on disk: a new service reads the same.
  eng::FileNotificationService reread(dir / "notifications.json");
  ASSERT_EQ(reread.scheduled().size(), 2u);
  EXPECT_EQ(reread.scheduled()[1].intent_data, "4");
  EXPECT_EQ(reread.scheduled()[1].fire_time, service->scheduled()[1].fire_time);
  // Due reminders are handed out once.
  auto due = reread.take_due(reread.scheduled()[0].fire_time);
  EXPECT_EQ(due.size(), 1u);
  EXPECT_EQ(reread.scheduled().size(), 1u);
}

TEST_F(PushTest, ASavedScheduleWithNumbersOutOfRangeIsReadSafely) {
  // Hand-edited or damaged: numbers no time_t or int can hold must not be converted.
  const auto file = dir / "hostile.json";
  {
    std::ofstream out(file);
    // 1e300 and -1e19 lie outside 64-bit integers, and the time ending in .5 is no whole second,
    // so `t`, `u` and `v` are dropped and `w` is left. The channel survives its bad importance.
    out << R"({"channels": [{"id": "c", "name": "C", "importance": 1e300}],
               "scheduled": [{"title": "t", "fire_time": 1e300}, {"title": "u", "fire_time": -1e19},
                             {"title": "v", "fire_time": 1773133200.5}, {"title": "w", "fire_time": 1773133200}]})";
  }
  eng::FileNotificationService read(file);
  ASSERT_EQ(read.channels().size(), 1u);
  // An importance that cannot be used falls back to 3, the value the default channel has as well.
  EXPECT_EQ(read.channels()[0].importance, 3);
  // Reminders without a usable time are dropped, not fired at once as if due in 1970.
  ASSERT_EQ(read.scheduled().size(), 1u);
  EXPECT_EQ(read.scheduled()[0].title, "w");
  EXPECT_EQ(read.scheduled()[0].fire_time, 1773133200);
}

TEST_F(PushTest, DeniedPermissionSchedulesNothing) {
  // Permission is refused before the component starts. Not even the channel is registered then.
  service->set_permission(eng::NotificationPermission::Denied);
  make({{"a", "a", 20, "1"}});
  run(0.05);
  EXPECT_TRUE(service->scheduled().empty());
  EXPECT_TRUE(service->channels().empty());
}

// Codes may stand directly side by side, as each has its own pair of colons. A code that is not
// known stays in the text as written, and a repeated one is replaced each time.
TEST_F(PushTest, EmojiCodes) {
  EXPECT_EQ(PushNotification::emojiReplace(":cup::gift: :moneybag::factory: :mountain: :desert: :cran: :unknown:"),
            "\U0001F3C6\U0001F381 \U0001F4B0\U0001F3ED \U0001F69E \U0001F3DC \U0001F3D7 :unknown:");
  EXPECT_EQ(PushNotification::emojiReplace(":fire::fire:"), "\U0001F525\U0001F525");
}

TEST_F(PushTest, TheShippedMessagesLoad) {
  // The component starts with an empty message list, so the three messages counted below come from
  // `LoadSettings()`.
  auto* p = make({});
  p->LoadSettings();
  EXPECT_FALSE(p->ChannelID.empty());
  EXPECT_EQ(p->messages.size(), 3u);
}

}  // namespace
}  // namespace rh::test
