// The advert event table (exact JSON of every row), the revenue report, and the full-screen
// advert path.
#include <gtest/gtest.h>

#include "game/ADS/AdsAnalytics.h"
#include "game/ADS/AppLovinBase.h"
#include "game/AppsFlayerATT.h"
#include "game/FacebookBase.h"
#include "tests/platform/fakes.h"

namespace rh::test {
namespace {

// Sets up a player past the tutorial and a wrapper over the fake SDK, whose signals the tests
// raise by hand. Advert events land in events and revenue reports in metrics.events, so the two
// are checked apart.
class AdsAnalyticsTest : public PlatformTest {
 protected:
  // The shared game state is copied in the initializer list, before the body replaces isTutorial.
  // The destructor puts it back even when a test stops early at a failed ASSERT.
  AdsAnalyticsTest() : saved_state_(AppLovinBase::GameState()) {
    prefs.set_int("tutorial_done", 1);
    AppLovinBase::GameState().isTutorial = [] { return false; };
  }
  ~AdsAnalyticsTest() override { AppLovinBase::GameState() = saved_state_; }
  // Called by the tests that need a running wrapper; the event table test does without it. It is a
  // void method because ASSERT_TRUE cannot be used in a constructor.
  void start_ads() {
    world.create_object("AppsFlyer")->add_component<AppsFlayerATT>();
    world.create_object("Facebook")->add_component<FacebookBase>();
    ads = world.create_object("Ads")->add_component<AppLovinBase>();
    // Set before the SDK reports ready, so the first full-screen load already has its unit id.
    ads->InteradUnitId = "unit-i";
    sdk.ready();
    run(3.0);  // the first full-screen load has gone out
    ASSERT_TRUE(ads->services_started());
    // Drops what the start-up sent, so a test can count its own events from zero.
    events.clear();
  }
  AppLovinBase::GameStateSeam saved_state_;
  AppLovinBase* ads = nullptr;
};

// Compares the dumped text, so the order of the keys matters as well as their values. Not every
// row carries connection or level_count, and a field added to a row that lacks it fails here too.
TEST_F(AdsAnalyticsTest, EveryRowOfTheEventTable) {
  prefs.set_int("level_start_count", 7);
  // The message "x" appears in no expected row: just the name of the code is reported.
  eng::AdError no_fill{eng::AdErrorCode::NoFill, "x"};
  struct Case {
    int row;
    AdsAnalytics::Row got;
    const char* event;
    const char* json;
  };
  // The rows are built here, while the fixture is online and the level count is 7; the loop below
  // only compares them. Rows 6 and 8 appear twice, for clicked or not and for an error or a null
  // one.
  const Case cases[] = {
      {1, AdsAnalytics::rewarded_available("call_tow"), "video_ads_available",
       R"({"ad_type":"rewarded","placement":"call_tow","result":"success","connection":true})"},
      {2, AdsAnalytics::rewarded_started("call_tow"), "video_ads_started",
       R"({"ad_type":"rewarded","placement":"call_tow","result":"start"})"},
      {3, AdsAnalytics::rewarded_not_available("upgrade"), "video_ads_available",
       R"({"ad_type":"rewarded","placement":"upgrade","result":"not_available","connection":true})"},
      {4, AdsAnalytics::rewarded_display_cancel("upgrade"), "video_ads_started",
       R"({"ad_type":"rewarded","placement":"upgrade","result":"cancel"})"},
      {5, AdsAnalytics::rewarded_canceled("upgrade"), "video_ads_watch",
       R"({"ad_type":"rewarded","placement":"upgrade","result":"canceled","connection":true,"level_count":7})"},
      {6, AdsAnalytics::rewarded_watched("upgrade", false), "video_ads_watch",
       R"({"ad_type":"rewarded","placement":"upgrade","result":"watched","connection":true,"level_count":7})"},
      {6, AdsAnalytics::rewarded_watched("upgrade", true), "video_ads_watch",
       R"({"ad_type":"rewarded","placement":"upgrade","result":"clicked","connection":true,"level_count":7})"},
      {7, AdsAnalytics::inter_not_available("start_mission"), "video_ads_available",
       R"({"ad_type":"interstitial","placement":"start_mission","result":"not_available","connection":true})"},
      {8, AdsAnalytics::inter_load_failed(&no_fill), "video_ads_available",
       R"({"ad_type":"interstitial","result":"not_available","error":"NoFill","connection":true})"},
      {8, AdsAnalytics::inter_load_failed(nullptr), "video_ads_available",
       R"({"ad_type":"interstitial","result":"not_available","error":"errorInfo is null","connection":true})"},
      {9, AdsAnalytics::inter_display_cancel("buttons_finish", &no_fill), "video_ads_started",
       R"({"ad_type":"interstitial","placement":"buttons_finish","result":"cancel","error":"NoFill"})"},
      {10, AdsAnalytics::inter_available("buttons_finish"), "video_ads_available",
       R"({"ad_type":"interstitial","placement":"buttons_finish","result":"success","connection":true})"},
      {11, AdsAnalytics::inter_started("buttons_finish"), "video_ads_started",
       R"({"ad_type":"interstitial","placement":"buttons_finish","result":"start","level_count":7})"},
      {12, AdsAnalytics::inter_watched("buttons_finish", false), "video_ads_watch",
       R"({"ad_type":"interstitial","placement":"buttons_finish","result":"watched","connection":true,"level_count":7})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(c.got.event, c.event);
    EXPECT_EQ(c.got.params.dump(), c.json);
  }
  // The other side of both lookups: offline gives connection false, and a missing
  // level_start_count is reported as 1, not 0.
  online = false;
  prefs.erase("level_start_count");
  EXPECT_EQ(AdsAnalytics::rewarded_canceled("x").params.dump(),
            R"({"ad_type":"rewarded","placement":"x","result":"canceled","connection":false,"level_count":1})");
}

TEST_F(AdsAnalyticsTest, RewardSendsTheRevenueReport) {
  start_ads();
  sdk.rewarded_ready = true;
  ads->ShowRewardAd([] {}, "fast_travel");
  // The click comes before the reward, so the watch event says "clicked" instead of "watched".
  sdk.rewarded.clicked.raise({});
  // Unit, network and the revenue of 0.25 come from this record; the country and currency in the
  // report do not.
  sdk.rewarded.reward_received.raise(eng::AdInfo{"unit-r", "Net", "", 0.25});
  ASSERT_EQ(metrics.events.size(), 1u);
  EXPECT_EQ(metrics.events[0].name, "purchase");
  EXPECT_EQ(metrics.events[0].params,
            R"({"adUnitIdentifier":"unit-r","networkName":"Net","value":0.25,"location":"DE","currency":"USD"})");
  EXPECT_EQ(count("video_ads_watch", "\"clicked\""), 1);
  // Revenue -1 (unknown) is not reported.
  ads->ShowRewardAd([] {}, "fast_travel");
  // The count stays at 1, the report from the first reward.
  sdk.rewarded.reward_received.raise(eng::AdInfo{"unit-r", "Net", "", -1});
  EXPECT_EQ(metrics.events.size(), 1u);
}

TEST_F(AdsAnalyticsTest, FullScreenNotLoadedReportsAndLoadsOneSecondLater) {
  start_ads();
  // start_ads has already caused loads, so the test compares against this number and not against
  // zero.
  size_t loads = sdk.inter_loads.size();
  ads->ShowInterstitialAd("restart_mission");
  EXPECT_TRUE(sdk.inter_shows.empty());
  // The search text spans two neighbouring keys, so it relies on placement being written right
  // before result.
  EXPECT_EQ(count("video_ads_available", "\"restart_mission\",\"result\":\"not_available\""), 1);
  // 0.9 s is short of the one-second delay and the next 0.2 s passes it, at 1.1 s in all.
  run(0.9);
  EXPECT_EQ(sdk.inter_loads.size(), loads);
  run(0.2);
  EXPECT_EQ(sdk.inter_loads.size(), loads + 1);
}

TEST_F(AdsAnalyticsTest, FullScreenDisplayedReportsAfterATenthOfASecond) {
  start_ads();
  sdk.inter_ready = true;
  ads->ShowInterstitialAd("start_mission");
  ASSERT_EQ(sdk.inter_shows, std::vector<std::string>{"start_mission"});
  sdk.interstitial.displayed.raise(eng::AdInfo{"unit-i", "Net", "", 0.5});
  run(0.05);
  // The click arrives 0.05 s after the display, inside the tenth of a second before the report, so
  // it still decides the result.
  sdk.interstitial.clicked.raise({});
  EXPECT_TRUE(events.empty());
  // Brings the time since the display to 0.15 s, past the delay, and the three events come out
  // together in a fixed order.
  run(0.1);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "video_ads_available");
  EXPECT_EQ(events[1].name, "video_ads_started");
  EXPECT_EQ(events[2].params.find("\"clicked\"") != std::string::npos, true);
  // Cleared by the report itself and not by the hide, which has not been raised yet.
  EXPECT_FALSE(ads->isShowingInter);
  ASSERT_EQ(metrics.events.size(), 1u);
  EXPECT_EQ(metrics.events[0].params,
            R"({"adUnitIdentifier":"unit-i","networkName":"Net","value":0.5,"location":"DE","currency":"USD"})");
  // The hide after the report sends nothing more.
  sdk.interstitial.hidden.raise({});
  run(0.5);
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(AdsAnalyticsTest, FullScreenEdgeCases) {
  start_ads();
  // Displayed without a request: nothing, no reload.
  size_t loads = sdk.inter_loads.size();
  sdk.interstitial.displayed.raise({});
  // Longer than the one-second reload delay, so a reload set off by the stray signal would have
  // gone out by now.
  run(2.0);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(sdk.inter_loads.size(), loads);
  // A load failure without an error record.
  sdk.interstitial.load_failed.raise("unit-i", nullptr);
  EXPECT_EQ(count("video_ads_available", "\"error\":\"errorInfo is null\""), 1);
  // The first failure in this test, so the retry counter goes from 0 to 1.
  EXPECT_EQ(ads->retryAttemptInter, 1);
  // Closed before the report: canceled, decided by the full-screen state even with a
  // rewarded callback pending.
  events.clear();
  // A leftover rewarded callback: if the wrapper judged by it, the hide below would be taken for a
  // rewarded advert's.
  ads->callback = [] {};
  sdk.inter_ready = true;
  ads->ShowInterstitialAd("buttons_finish");
  sdk.interstitial.displayed.raise({});
  // Raised with no time passing after the display, so the delayed report has not gone out and the
  // hide settles the result as canceled.
  sdk.interstitial.hidden.raise({});
  // Runs well past the tenth of a second, to show that the pending report does not add "watched"
  // after the cancel.
  run(0.5);
  EXPECT_EQ(count("video_ads_watch", "\"interstitial\",\"placement\":\"buttons_finish\",\"result\":\"canceled\""), 1);
  EXPECT_EQ(count("video_ads_watch", "\"watched\""), 0);
  EXPECT_FALSE(ads->isShowingInter);
  // A display failure: row 9, a reload.
  events.clear();
  // inter_ready is still true from above, so this request reaches the SDK and fails at display,
  // not for want of a loaded advert.
  ads->ShowInterstitialAd("start_mission");
  eng::AdError err{eng::AdErrorCode::AdDisplayFailed, ""};
  sdk.interstitial.display_failed.raise(&err, {});
  EXPECT_EQ(count("video_ads_started", "\"cancel\",\"error\":\"AdDisplayFailed\""), 1);
  EXPECT_FALSE(ads->isShowingInter);
}

}  // namespace
}  // namespace rh::test
