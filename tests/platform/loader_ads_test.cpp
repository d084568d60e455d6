// The advert wait window's timeline, and reward callbacks of screens that are gone.
#include <gtest/gtest.h>

#include "game/ADS/ADSButtonsList.h"
#include "game/ADS/AppLovinBase.h"
#include "game/ADS/LoaderAds.h"
#include "game/AppsFlayerATT.h"
#include "game/FacebookBase.h"
#include "tests/platform/fakes.h"

namespace rh::test {
namespace {

// The constructor runs the whole start-up, so a test begins about 3 s into the world with the
// services started, the time scale at 1 and no advert ready. Because a template is set, a request
// made in that state opens the wait window.
class LoaderAdsTest : public PlatformTest {
 protected:
  LoaderAdsTest() : saved_state_(AppLovinBase::GameState()) {
    prefs.set_int("tutorial_done", 1);
    AppLovinBase::GameState().isTutorial = [] { return false; };
    world.create_object("AppsFlyer")->add_component<AppsFlayerATT>();
    world.create_object("Facebook")->add_component<FacebookBase>();
    ads = world.create_object("Ads")->add_component<AppLovinBase>();
    ads->WaiterPanel = LoaderAds::MakeDefault;
    sdk.ready();
    run(3.0);
  }
  ~LoaderAdsTest() override { AppLovinBase::GameState() = saved_state_; }

  std::vector<LoaderAds*> windows() { return world.find_objects_of_type<LoaderAds>(true); }
  LoaderAds* window() {
    // Null for no window and also for several, so a non-null result proves that exactly one is
    // open.
    auto w = windows();
    return w.size() == 1 ? w[0] : nullptr;
  }
  // Frames until the window has polled `n` more times (or is gone).
  void polls(LoaderAds* window, int n) {
    eng::Handle<LoaderAds> w(window);
    float target = w->Time_passed;
    // Adds 0.1f step by step because a float sum built this way can differ in its last digits from
    // `n * 0.1f`, and a poll count must not hang on that.
    for (int i = 0; i < n; ++i) target += 0.1f;
    // The handle ends the loop when the window is destroyed, and the 600-frame guard, 10 s, ends
    // it if the window stops polling.
    for (int guard = 0; guard < 600 && w && w->Time_passed < target; ++guard) world.step(1.0 / 60.0);
  }

  AppLovinBase::GameStateSeam saved_state_;
  AppLovinBase* ads = nullptr;
};

TEST_F(LoaderAdsTest, OnlineWithoutAnAdvertTheCloseButtonComesAtTheFiftyFirstPoll) {
  // A value other than 1, so that putting back the scale it found can be told from resetting it to
  // 1.
  world.time().time_scale = 0.5f;
  int paid = 0;
  ads->ShowRewardAd([&] { ++paid; }, "repair_all");
  LoaderAds* w = window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(world.time().time_scale, 0.0f);
  EXPECT_EQ(count("video_ads_available", "\"not_available\""), 1);
  polls(w, 50);
  EXPECT_FALSE(w->close_button_shown());
  EXPECT_TRUE(w->loading_text_shown());
  polls(w, 1);
  EXPECT_TRUE(w->close_button_shown());
  // 3 s of fixture start-up plus more than 50 polls of 0.1 s. The window has set the time scale to
  // 0, so its polling must run on real time.
  EXPECT_GT(world.time().unscaled_time, 3.0 + 5.0);
  w->close();
  EXPECT_EQ(world.time().time_scale, 0.5f);  // the scale it found, not 1
  run(0.1);
  EXPECT_TRUE(windows().empty());
  // An advert that loads later does not pay the abandoned request.
  sdk.rewarded_ready = true;
  sdk.rewarded.reward_received.raise({});
  run(1.0);
  EXPECT_EQ(paid, 0);
}

TEST_F(LoaderAdsTest, AWindowDestroyedWithItsSceneGivesBackTheTimeScale) {
  world.time().time_scale = 0.5f;
  int paid = 0;
  ads->ShowRewardAd([&] { ++paid; }, "repair_all");
  LoaderAds* w = window();
  ASSERT_NE(w, nullptr);
  // Destroys the object without calling `close()`: the scale has to come back and the request has
  // to be dropped on this path as well, or the game would stay frozen.
  world.destroy(&w->game_object());
  run(0.1);
  EXPECT_TRUE(windows().empty());
  EXPECT_EQ(world.time().time_scale, 0.5f);
  sdk.rewarded_ready = true;
  sdk.rewarded.reward_received.raise({});
  run(1.0);
  EXPECT_EQ(paid, 0);
}

TEST_F(LoaderAdsTest, OfflineTheCloseButtonComesAtTheFirstPoll) {
  online = false;
  ads->ShowRewardAd([] {}, "repair_all");
  LoaderAds* w = window();
  ASSERT_NE(w, nullptr);
  polls(w, 1);
  EXPECT_TRUE(w->close_button_shown());
  EXPECT_TRUE(w->internet_text_shown());
  // The first poll comes at about 0.1 s and a second would bring 0.2 s, so this bound proves that
  // a single poll was enough.
  EXPECT_LT(w->Time_passed, 0.15f);
}

TEST_F(LoaderAdsTest, AnAdvertReadyAtTheThirdPollIsShownAndPaysOnce) {
  int paid = 0;
  ads->ShowRewardAd([&] { ++paid; }, "blueprint_offer");
  LoaderAds* w = window();
  ASSERT_NE(w, nullptr);
  // Two polls find nothing; the advert becomes ready after them, so the third poll is the one that
  // hands over to the show, with the placement of the original request.
  polls(w, 2);
  EXPECT_TRUE(sdk.rewarded_shows.empty());
  sdk.rewarded_ready = true;
  polls(w, 1);
  ASSERT_EQ(sdk.rewarded_shows, std::vector<std::string>{"blueprint_offer"});
  EXPECT_EQ(world.time().time_scale, 1.0f);
  run(0.1);
  EXPECT_TRUE(windows().empty());  // handed over: closed and destroyed
  // The second reward comes after the hide and must neither pay nor add another "watched" row.
  sdk.rewarded.reward_received.raise({});
  sdk.rewarded.hidden.raise({});
  sdk.rewarded.reward_received.raise({});
  run(2.0);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(count("video_ads_watch", "\"watched\""), 1);
}

TEST_F(LoaderAdsTest, ASecondWindowClosesTheFirst) {
  int first = 0, second = 0;
  ads->ShowRewardAd([&] { ++first; }, "upgrade");
  run(0.5);
  // The second window opens while the first holds the scale at 0. The final scale of 1 shows that
  // the first gave its value back before the second noted what to restore; otherwise the second
  // would restore 0.
  ads->ShowRewardAd([&] { ++second; }, "call_tow");
  run(0.1);
  LoaderAds* w = window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->placement, "call_tow");
  EXPECT_EQ(world.time().time_scale, 0.0f);
  sdk.rewarded_ready = true;
  // Long enough for at least two polls, so the window has found the advert before the reward is
  // raised.
  run(0.3);
  sdk.rewarded.reward_received.raise({});
  run(0.1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(windows().empty());
  EXPECT_EQ(world.time().time_scale, 1.0f);
}

TEST_F(LoaderAdsTest, ARewardForAScreenThatIsGoneIsDropped) {
  sdk.rewarded_ready = true;
  eng::GameObject* screen = world.create_object("UpgradeWindow");
  auto* owner = screen->add_component<ADSButtonsList>();
  int paid = 0;
  // This overload ties the callback to a component. The reward still arrives after the owner is
  // destroyed, but the callback, which would touch a dead screen, is not run.
  ads->ShowRewardAd(*owner, [&] { ++paid; }, "upgrade");
  world.destroy(screen);
  run(0.1);
  sdk.rewarded.reward_received.raise({});
  EXPECT_EQ(paid, 0);
  // A live screen is paid.
  auto* owner2 = world.create_object("Other")->add_component<ADSButtonsList>();
  ads->ShowRewardAd(*owner2, [&] { ++paid; }, "upgrade");
  sdk.rewarded.reward_received.raise({});
  EXPECT_EQ(paid, 1);
}

TEST_F(LoaderAdsTest, ATemplateWithoutTheWaitComponentLeavesNoWindowBehind) {
  // The template returns an object that lacks the wait component. It has to be destroyed again,
  // with the time scale untouched and the display flag down, as if no window had been opened.
  ads->WaiterPanel = [](eng::World& w, eng::GameObject* parent) { return w.create_object("BrokenPanel", parent); };
  const float scale = world.time().time_scale;
  ads->ShowRewardAd([] {}, "upgrade");
  run(0.1);
  EXPECT_EQ(world.find("BrokenPanel"), nullptr);
  EXPECT_EQ(world.time().time_scale, scale);
  EXPECT_FALSE(ads->isDisplayedADS);
}

TEST_F(LoaderAdsTest, ButtonsListRegistersItsButtons) {
  // An entry from an earlier list. Registering replaces the contents instead of appending, so two
  // buttons remain and not three.
  ads->Buttons.push_back(eng::Handle<eng::GameObject>(world.create_object("old")));
  auto* list = world.create_object("List")->add_component<ADSButtonsList>();
  list->buttons.push_back(eng::Handle<eng::GameObject>(world.create_object("b1")));
  list->buttons.push_back(eng::Handle<eng::GameObject>(world.create_object("b2")));
  // The buttons were added after the component, so the list has to be read in a later frame and
  // not at the moment the component is added.
  run(0.05);
  ASSERT_EQ(ads->Buttons.size(), 2u);
  EXPECT_EQ(ads->Buttons[0]->name(), "b1");
}

}  // namespace
}  // namespace rh::test
