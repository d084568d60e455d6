// The advert SDK stand-in: its modes, the sponsored break (pause, countdown, close), and the
// wrapper over it end to end.
#include <gtest/gtest.h>

#include "engine/services/ad_sdk.h"
#include "game/ADS/AppLovinBase.h"
#include "game/AppsFlayerATT.h"
#include "game/FacebookBase.h"
#include "tests/platform/fakes.h"

namespace rh::test {
namespace {

class RecordingBreakView : public eng::SponsoredBreakView {
 public:
  void open(bool, const std::string& p, double) override { opened.push_back(p); }
  void countdown(double s) override { last_left = s; }
  void close() override { ++closed; }
  std::vector<std::string> opened;
  // Negative until the first countdown call, so an untouched value cannot pass for a finished
  // break.
  double last_left = -1;
  int closed = 0;
};

class AdStandInTest : public PlatformTest {
 protected:
  AdStandInTest() {
    standin.set_view(&view);
    auto& cb = standin.rewarded;
    conns.emplace_back(cb.loaded.connect([this](const eng::AdInfo&) { log.push_back("loaded"); }));
    conns.emplace_back(cb.load_failed.connect([this](const std::string&, const eng::AdError* e) {
      // The error pointer may be null, in which case the entry carries the name of Unspecified.
      log.push_back("load_failed:" + eng::ad_error_name(e ? e->code : eng::AdErrorCode::Unspecified));
    }));
    conns.emplace_back(cb.display_failed.connect([this](const eng::AdError*, const eng::AdInfo&) { log.push_back("display_failed"); }));
    conns.emplace_back(cb.displayed.connect([this](const eng::AdInfo&) { log.push_back("displayed"); }));
    conns.emplace_back(cb.hidden.connect([this](const eng::AdInfo&) { log.push_back("hidden"); }));
    conns.emplace_back(cb.reward_received.connect([this](const eng::AdInfo&) { log.push_back("reward"); }));
  }
  void advance(double seconds) {
    // Adding a half before the cast rounds to whole frames of 1/60 s: 0.6 s gives 36.
    for (int i = 0; i < int(seconds * 60 + 0.5); ++i) {
      world.step(1.0 / 60.0);
      standin.advance(1.0 / 60.0);
    }
  }
  std::string joined() const {
    std::string s;
    for (auto& l : log) s += (s.empty() ? "" : ",") + l;
    return s;
  }
  eng::StandInAdSdk standin;
  RecordingBreakView view;
  // Declared after standin, so the connections are destroyed before the signals they belong to.
  std::vector<eng::ScopedConnection> conns;
  std::vector<std::string> log;
};

TEST_F(AdStandInTest, Modes) {
  struct Case {
    eng::AdStandInMode mode;
    double fill;
    const char* expected;
  };
  const Case cases[] = {
      {eng::AdStandInMode::normal, 1.0, "loaded,displayed,reward,hidden"},
      {eng::AdStandInMode::always_rewarded, 1.0, "loaded,displayed,reward,hidden"},
      {eng::AdStandInMode::never_available, 1.0, "load_failed:NoFill,display_failed"},
      {eng::AdStandInMode::normal, 0.0, "load_failed:NoFill,display_failed"},
      {eng::AdStandInMode::display_fails, 1.0, "loaded,display_failed"},
      {eng::AdStandInMode::reward_after_hide, 1.0, "loaded,displayed,hidden,reward"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(joined());
    log.clear();
    standin.settings().mode = c.mode;
    standin.settings().fill_rate = c.fill;
    standin.settings().load_delay = 0.5;
    standin.settings().break_seconds = 2.0;
    standin.load_rewarded("u");
    // 0.6 s outlasts the 0.5 s load delay, so the load has succeeded or failed before the show.
    advance(0.6);
    // Shown even when the load failed: that is where display_failed comes from in the two NoFill
    // rows.
    standin.show_rewarded("u", "test");
    // 2.5 s outlasts the 2 s break, and nobody calls close_break here, so the break has to end by
    // itself.
    advance(2.5);
    EXPECT_EQ(joined(), c.expected);
    EXPECT_EQ(world.time().time_scale, 1.0f);
  }
}

TEST_F(AdStandInTest, TheBreakPausesTheGameAndCanBeClosedEarlyWithoutAReward) {
  standin.settings().auto_close = false;
  standin.settings().load_delay = 0.0;
  // A value other than 1 tells restoring the earlier scale apart from merely setting it to 1.
  world.time().time_scale = 0.75f;
  standin.load_rewarded("u");
  advance(0.1);
  standin.show_rewarded("u", "call_tow");
  // Checked with no frame in between: the break opens and the game stops inside the show call.
  EXPECT_TRUE(standin.break_showing());
  EXPECT_EQ(world.time().time_scale, 0.0f);
  EXPECT_EQ(view.opened, std::vector<std::string>{"call_tow"});
  advance(2.0);
  // Two seconds into a five-second break leave 3.0; the tolerance is three frames of 1/60 s.
  EXPECT_NEAR(view.last_left, 3.0, 0.05);
  // Closing with about 3 s left gives hidden with no reward before it.
  standin.close_break();
  advance(0.1);
  EXPECT_EQ(joined(), "loaded,displayed,hidden");
  EXPECT_EQ(world.time().time_scale, 0.75f);
  EXPECT_EQ(view.closed, 1);
  // Waited out and closed by the player: rewarded, then hidden.
  log.clear();
  standin.load_rewarded("u");
  advance(0.1);
  standin.show_rewarded("u", "call_tow");
  // Just past the five seconds, so the reward is earned, but with auto_close off the break stays
  // up.
  advance(5.1);
  EXPECT_TRUE(standin.break_showing());  // waits for its close button
  standin.close_break();
  advance(0.1);
  EXPECT_EQ(joined(), "loaded,displayed,reward,hidden");
}

TEST_F(AdStandInTest, SettingsFromJson) {
  // Out-of-range numbers are clamped, not refused: a fill rate of 7 becomes 1 and a delay of -3
  // becomes 0, while 1.5 passes unchanged. An unknown mode name falls back to normal.
  auto s = eng::AdStandInSettings::from_json(eng::Json::parse(
      R"({"standin":{"mode":"never_available","fill_rate":7,"load_delay":-3,"break_seconds":1.5}})"));
  EXPECT_EQ(s.mode, eng::AdStandInMode::never_available);
  EXPECT_EQ(s.fill_rate, 1.0);
  EXPECT_EQ(s.load_delay, 0.0);
  EXPECT_EQ(s.break_seconds, 1.5);
  EXPECT_EQ(eng::AdStandInSettings::from_json(eng::Json::parse(R"({"standin":{"mode":"bogus"}})")).mode,
            eng::AdStandInMode::normal);
}

TEST_F(AdStandInTest, TheWrapperOverTheStandInPaysOnce) {
  // GameState is shared beyond this test, so it is copied before isTutorial is replaced and put
  // back at the end.
  auto saved = AppLovinBase::GameState();
  AppLovinBase::GameState().isTutorial = [] { return false; };
  prefs.set_int("tutorial_done", 1);
  standin.settings().mode = eng::AdStandInMode::always_rewarded;
  eng::install_ad_sdk(&standin);
  world.create_object("AppsFlyer")->add_component<AppsFlayerATT>();
  world.create_object("Facebook")->add_component<FacebookBase>();
  auto* ads = world.create_object("Ads")->add_component<AppLovinBase>();
  run(2.0);  // the wrapper drives the stand-in's clock
  ASSERT_TRUE(ads->services_started());
  EXPECT_TRUE(ads->isRewardReady());
  int paid = 0;
  ads->ShowRewardAd([&] { ++paid; }, "test");
  run(1.0);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(count("video_ads_watch", "\"watched\""), 1);
  EXPECT_FALSE(ads->isDisplayedADS);
  // A full-screen advert the same way.
  ads->ShowInterstitialAd("start_mission");
  run(0.5);
  EXPECT_EQ(count("video_ads_watch", "\"interstitial\""), 1);
  AppLovinBase::GameState() = saved;
  world.destroy(ads->game_object().root());
  run(0.02);
}

}  // namespace
}  // namespace rh::test
