// The small scene behaviours: the developer tap code, the frame-rate toggle and readout, the
// quality pick by memory, timed removal and the halfway turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/render/quality.h"
#include "engine/ui/graphic.h"
#include "game/AutoQuality.h"
#include "game/BetweenAngle.h"
#include "game/CheatCode.h"
#include "game/Destroyer.h"
#include "game/FPSmetr.h"
#include "game/OnlyPlatformObject.h"
#include "game/ToggleVsync.h"

namespace {

// Checks several small components, each by its visible result: a stored flag, a counter, an engine
// setting, a text or an object's presence. Pure calculations are called directly with tables of
// values, while time-dependent parts run in a world stepped at 60 frames a second. Stopping the
// time scale separates what follows real time from what follows game time. The tap code uses a
// fixture with prefs, since completing it is remembered there; the frame-rate and quality settings
// are engine-wide and outlast a test.
constexpr double kFrame = 1.0 / 60.0;

// Three objects stand for the code's keys. The action only counts its calls, so a test can tell a
// completed code from one that was merely entered.
struct CodeFixture : ::testing::Test {
  eng::Prefs prefs;
  eng::World world;
  rh::CheatCode* cheat = nullptr;
  eng::GameObject *a = nullptr, *b = nullptr, *c = nullptr;
  int actions = 0;

  void SetUp() override {
    eng::install_prefs(&prefs);
    a = world.create_object("A");
    b = world.create_object("B");
    c = world.create_object("C");
    cheat = world.create_object("Cheat")->add_component<rh::CheatCode>();
    cheat->cheatName = "Money";
    cheat->code = {a, b, c};
    cheat->Action = [this] { ++actions; };
  }
  void TearDown() override { eng::install_prefs(nullptr); }
  void tap(std::initializer_list<eng::GameObject*> taps) {
    for (eng::GameObject* t : taps) cheat->EnterNumCode(t);
  }
};

TEST_F(CodeFixture, TapsInOrderCompleteTheCodeOnceAndWrongTapsStartOver) {
  // The position goes 1 after A, 2 after B, then back to 0 because the third key expected is C.
  tap({a, b, b});
  EXPECT_EQ(cheat->cur_id, 0) << "A, B, B starts over at the third tap";
  tap({a, c});
  EXPECT_EQ(cheat->cur_id, 0) << "A, C starts over at the second tap";
  EXPECT_EQ(actions, 0);

  tap({a, b, c});
  EXPECT_EQ(actions, 1);
  // The key is "cheat" followed by cheatName, so codes with different names are remembered
  // separately.
  EXPECT_EQ(prefs.get_int("cheatMoney"), 1);
  EXPECT_EQ(cheat->cur_id, 0);

  tap({a, b, c});
  EXPECT_EQ(actions, 1) << "stored and not an infinity code: the completing tap does nothing";
  // The refused last tap leaves the position at 2 instead of starting over.
  EXPECT_EQ(cheat->cur_id, 2);

  // Put back by hand: from position 2 the next A would be a wrong tap and the code would not
  // complete.
  cheat->cur_id = 0;
  cheat->isInfinityCode = true;
  tap({a, b, c});
  EXPECT_EQ(actions, 2);
}

TEST(FrameRateToggle, TwoPressesFromLevelTwo) {
  // The starting level is set explicitly because it is shared engine state that another test may
  // have changed. The first press goes one level up with 30 frames, the second returns to level 2
  // with 60.
  eng::set_quality_level(2);
  rh::ToggleVsync toggle;
  toggle.ToogleVsync();
  EXPECT_EQ(eng::target_frame_rate(), 30);
  EXPECT_EQ(eng::quality_level(), 3);
  toggle.ToogleVsync();
  EXPECT_EQ(eng::target_frame_rate(), 60);
  EXPECT_EQ(eng::quality_level(), 2);
}

TEST(AutoQuality, FirstRowHoldingTheMemoryWins) {
  rh::AutoQuality q;
  // Rows hold a range in gigabytes and a level, with the lower bound included and the upper one
  // not.
  q.Qualitys = {{{0, 2}, 0}, {{2, 4}, 1}, {{4, 64}, 2}};
  struct Case {
    int memory_mb, level;
  };
  // 3072 MB is 3 GB and falls in 2 to 4, level 1. 4096 MB is exactly 4 GB, so it skips that row
  // and gets level 2. 65536 MB is 64 GB, past the last row, and falls back to 0.
  for (Case k : {Case{3072, 1}, Case{4096, 2}, Case{2047, 0}, Case{65536, 0}})
    EXPECT_EQ(q.level_for(k.memory_mb), k.level) << k.memory_mb << " MB";
  q.Qualitys.clear();
  EXPECT_EQ(q.level_for(8192), 0) << "no row: level 0";
}

TEST(FPSmetr, ReadsRealTimeAndRefreshesByRealSeconds) {
  EXPECT_EQ(rh::FPSmetr::format(1234.4f), "1,234\n");
  EXPECT_EQ(rh::FPSmetr::format(60.0f), "60\n");
  // Dividing by zero gives infinity, as a frame of zero length would; it must print as 0.
  EXPECT_EQ(rh::FPSmetr::format(1.0f / 0.0f), "0\n");
  rh::FPSmetr m;
  struct Case {
    int count;
    float interval;
  };
  // The interval is one second divided by the count, so 2 gives 0.5. Zero and negative counts give
  // one second, which avoids a division by zero or a negative wait.
  for (Case k : {Case{1, 1.0f}, Case{2, 0.5f}, Case{0, 1.0f}, Case{-3, 1.0f}}) {
    m.countUpdate = k.count;
    EXPECT_FLOAT_EQ(m.refresh_interval(), k.interval) << k.count;
  }

  eng::World world;
  auto* go = world.create_object("fps");
  auto* text = go->add_component<eng::Text>();
  auto* meter = go->add_component<rh::FPSmetr>();
  meter->FPSText = text;
  world.time().time_scale = 0.0f;  // paused: still reads the frames
  for (int i = 0; i < 70; ++i) world.step(kFrame);  // past the first refresh, a real second in
  EXPECT_EQ(text->text, "60\n");
}

TEST(Destroyer, RealTimeRemovalGoesWhilePaused) {
  eng::World world;
  auto* kept = world.create_object("game_time");
  auto* gone = world.create_object("real_time");
  kept->add_component<rh::Destroyer>()->time = 0.5f;
  auto* real = gone->add_component<rh::Destroyer>();
  real->time = 0.5f;
  real->realtime = true;
  // The removed object's raw pointer dangles after the loop, so its fate is read through a handle.
  eng::Handle<eng::GameObject> kept_h(kept), gone_h(gone);
  world.time().time_scale = 0.0f;
  // Sixty frames make one real second, twice the 0.5 s wait, while game time does not advance at
  // all.
  for (int i = 0; i < 60; ++i) world.step(kFrame);
  EXPECT_TRUE(kept_h.get()) << "game time stood still";
  EXPECT_FALSE(gone_h.get());
}

TEST(BetweenAngle, HalfwayTheShorterWayRound) {
  EXPECT_FLOAT_EQ(rh::BetweenAngle::halfway(0, 90), 45);
  // From 350 to 10 the shorter way is +20, so half of it gives 360, which is not wrapped to 0. The
  // reverse is -20 from 10, giving 0: the result stays on the first angle's side of the turn.
  EXPECT_FLOAT_EQ(rh::BetweenAngle::halfway(350, 10), 360);
  EXPECT_FLOAT_EQ(rh::BetweenAngle::halfway(10, 350), 0);
}

}  // namespace

namespace {

TEST(OnlyPlatformObject, ActiveOnlyOnListedPlatforms) {
  eng::World world;
  auto* linux_only = world.create_object("linux");
  auto* mobile_only = world.create_object("mobile");
  // Made inactive, set up, then woken, as a scene builder does.
  linux_only->set_active(false);
  mobile_only->set_active(false);
  // The expected results hold when the test runs on Linux: the first list contains that name and
  // the second does not.
  linux_only->add_component<rh::OnlyPlatformObject>()->OnlyPlatform = {"Android", "Linux"};
  mobile_only->add_component<rh::OnlyPlatformObject>()->OnlyPlatform = {"Android", "IPhonePlayer"};
  linux_only->set_active(true);
  mobile_only->set_active(true);
  EXPECT_TRUE(linux_only->active_self());
  EXPECT_FALSE(mobile_only->active_self());
}

}  // namespace
