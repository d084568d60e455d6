// The drawn advert wait window as the ads wrapper opens it once the service windows are
// installed: what it draws online and offline, the close button and its press, the hand-over.
#include <gtest/gtest.h>

#include "engine/services/reachability.h"
#include "game/ADS/AppLovinBase.h"
#include "game/ADS/LoaderAds.h"
#include "game/AppsFlayerATT.h"
#include "game/FacebookBase.h"
#include "game/ServiceViews.h"
#include "tests/platform/fakes.h"
#include "tests/views/views_env.h"

namespace rh::test {
namespace {

class WaitWindowTest : public ViewsStage {
 protected:
  WaitWindowTest() : saved_(AppLovinBase::GameState()) {
    AppLovinBase::GameState() = {[] { return true; }, [] { return false; }, [] { return 1.0f; }};
    prefs.set_int("tutorial_done", 1);
    eng::install_ad_sdk(&sdk);
    eng::set_internet_reachability([this] { return online; });
    rh::set_analytics_sink([](const std::string&, const eng::Json&) {});
    InstallServiceViews();
    world.create_object("AppsFlyer")->add_component<AppsFlayerATT>();
    world.create_object("Facebook")->add_component<FacebookBase>();
    ads = world.create_object("Ads")->add_component<AppLovinBase>();
    sdk.ready();
    run(3.0);
  }
  ~WaitWindowTest() override {
    UninstallServiceViews();
    rh::set_analytics_sink(nullptr);
    eng::set_internet_reachability(nullptr);
    eng::install_ad_sdk(nullptr);
    AppLovinBase::GameState() = saved_;
  }

  AppLovinBase::GameStateSeam saved_;
  FakeAdSdk sdk;
  bool online = true;
  AppLovinBase* ads = nullptr;
};

TEST_F(WaitWindowTest, OfflineTheWindowSaysSoAndItsCloseButtonDropsTheRequest) {
  ASSERT_TRUE(ads->WaiterPanel);  // the drawn template, taken at creation
  online = false;
  world.time().time_scale = 0.5f;
  int paid = 0;
  ads->ShowRewardAd([&] { ++paid; }, "call_tow");
  ASSERT_NE(world.find("WaiterPanel"), nullptr);
  EXPECT_EQ(world.time().time_scale, 0.0f);
  run(0.15);
  ASSERT_NE(world.find("LoaderAds_Offline"), nullptr);
  EXPECT_EQ(world.find("LoaderAds_Loading"), nullptr);
  ASSERT_NE(world.find("LoaderAds_Close"), nullptr);  // at once when offline

  shot("wait_offline");
  const eng::FrameImage f = frame();
  EXPECT_FALSE(game_visible(f, 5, 5));  // the shade covers the game
  const RegionStats panel = stats(f, rect_of("LoaderAds_Panel"));
  EXPECT_GT(panel.bright_share, 0.6f);  // the light panel
  // The nine pieces of the sliced panel meet without a seam: a row across it is light throughout.
  const eng::Rect pr = rect_of("LoaderAds_Panel");
  const int row = int(pr.y + pr.h * 0.5f);
  for (int x = int(pr.x) + 4; x < int(pr.x + pr.w) - 4; ++x)
    ASSERT_GT(f.at(x, row).g, 0.8f) << "seam at x = " << x;
  const RegionStats close = stats(f, rect_of("LoaderAds_Close"));
  EXPECT_GT(close.mean.r, 0.6f);
  EXPECT_LT(close.mean.b, 0.4f);  // the orange button

  ASSERT_TRUE(click("LoaderAds_Close"));
  frames(1);
  EXPECT_EQ(world.find("WaiterPanel"), nullptr);
  EXPECT_EQ(world.time().time_scale, 0.5f);
  EXPECT_TRUE(game_visible(frame(), 5, 5));
  // An advert that arrives afterwards pays nothing: the request was abandoned.
  sdk.rewarded_ready = true;
  run(1.0);
  sdk.rewarded.reward_received.raise(eng::AdInfo{});
  frames(2);
  EXPECT_EQ(paid, 0);
  EXPECT_TRUE(sdk.rewarded_shows.empty());
}

TEST_F(WaitWindowTest, OnlineTheSpinnerTurnsAndAnAdvertThatComesIsShownAndPaysOnce) {
  int paid = 0;
  ads->ShowRewardAd([&] { ++paid; }, "repair_all");
  run(0.5);
  ASSERT_NE(world.find("LoaderAds_Loading"), nullptr);
  EXPECT_EQ(world.find("LoaderAds_Offline"), nullptr);
  EXPECT_EQ(world.find("LoaderAds_Close"), nullptr);  // not before 5 s
  eng::GameObject* spinner = world.find("LoaderAds_Spinner");
  ASSERT_NE(spinner, nullptr);
  const float angle = spinner->local_rotation();
  run(0.2);
  EXPECT_NE(spinner->local_rotation(), angle);  // turns while the game's clock stands
  shot("wait_online");
  EXPECT_FALSE(click("LoaderAds_Close"));

  sdk.rewarded_ready = true;
  run(0.3);
  EXPECT_EQ(world.find("WaiterPanel"), nullptr);
  EXPECT_EQ(sdk.rewarded_shows, (std::vector<std::string>{"repair_all"}));
  sdk.rewarded.reward_received.raise(eng::AdInfo{});
  sdk.rewarded.hidden.raise(eng::AdInfo{});
  frames(2);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(world.time().time_scale, 1.0f);
}

TEST_F(WaitWindowTest, OnlineTheCloseButtonComesAfterFiveSeconds) {
  ads->ShowRewardAd([] {}, "upgrade");
  run(4.8);
  EXPECT_EQ(world.find("LoaderAds_Close"), nullptr);
  run(0.5);
  ASSERT_TRUE(click("LoaderAds_Close"));
  frames(1);
  EXPECT_EQ(world.find("WaiterPanel"), nullptr);
  EXPECT_EQ(world.time().time_scale, 1.0f);
}

}  // namespace
}  // namespace rh::test
