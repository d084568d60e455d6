// The ads wrapper: start-up, consent, the rewarded path (throttle, back-off, repeat lock,
// reward/hide order), the full-screen path and the advert analytics rows.
#include <gtest/gtest.h>

#include "game/ADS/AdsAnalytics.h"
#include "game/ADS/AppLovinBase.h"
#include "game/ADS/LoaderAds.h"
#include "game/AppsFlayerATT.h"
#include "game/FacebookBase.h"
#include "tests/platform/fakes.h"

namespace rh::test {
namespace {

// The constructor saves the two static seams after the base fixture has put in its own defaults,
// so this destructor gives back those defaults and the base destructor then restores what was
// there before the test. Without this a lambda of a finished test would stay in a static.
class AdsTest : public PlatformTest {
 protected:
  AdsTest() : saved_state_(AppLovinBase::GameState()), saved_tutorial_(AppLovinBase::Tutorial()) {
    prefs.set_int("tutorial_done", 1);
    // Reads the member at call time, so a test can enter or leave the tutorial in mid-run by
    // setting `tutorial`. It captures the fixture, which is why the seam has to be put back before
    // the fixture dies.
    AppLovinBase::GameState().isTutorial = [this] { return tutorial; };
  }
  ~AdsTest() override {
    AppLovinBase::GameState() = saved_state_;
    AppLovinBase::Tutorial() = saved_tutorial_;
  }

  // The wrapper and the two starters it waits for; the SDK reports ready at once.
  AppLovinBase* make_ads() {
    // Both starters exist before the wrapper does, and the SDK reports ready after the wrapper was
    // added. The delays measured below therefore come from the wrapper's own wait.
    world.create_object("AppsFlyer")->add_component<AppsFlayerATT>();
    world.create_object("Facebook")->add_component<FacebookBase>();
    ads = world.create_object("Ads")->add_component<AppLovinBase>();
    ads->adUnitId = "unit-r";
    ads->InteradUnitId = "unit-i";
    sdk.ready();
    return ads;
  }
  void start_ads() {
    make_ads();
    // 2 s clears the 1.5 s start-up wait but ends before the first full-screen load, which comes 1
    // s after that wait.
    run(2.0);
    ASSERT_TRUE(ads->services_started());
  }
  eng::AdInfo info(double revenue = 0.25) { return eng::AdInfo{"unit-r", "Net", "", revenue}; }

  AppLovinBase::GameStateSeam saved_state_;
  AppLovinBase::TutorialSeam saved_tutorial_;
  AppLovinBase* ads = nullptr;
  bool tutorial = false;
};

TEST_F(AdsTest, StartsAfterTheTutorialWithoutATutorialController) {
  make_ads();
  // 1.4 s is 84 frames, just short of the 1.5 s wait; the next 0.3 s brings the total to 1.7 s,
  // just past it.
  run(1.4);
  EXPECT_FALSE(ads->services_started());  // 1 s + 0.5 s of real time first
  run(0.3);
  EXPECT_TRUE(ads->services_started());
  EXPECT_TRUE(AppsFlayerATT::Instance->started());
  EXPECT_EQ(sdk.user_id, "USER_ID");
  EXPECT_EQ(sdk.rewarded_loads.size(), 1u);
  run(1.1);
  EXPECT_EQ(sdk.inter_loads.size(), 1u);  // 1 s after the full-screen set-up
}

TEST_F(AdsTest, ATutorialFinishedWhileWaitingStartsTheServices) {
  // A first run: the tutorial is played in this run, and no scene holds a tutorial controller.
  prefs.set_int("tutorial_done", 0);
  // Five seconds is well beyond the 1.5 s wait, so what holds the services back here is the stored
  // flag. Changing it while the wrapper waits must be noticed within a second, which means the
  // flag is read again and not just once at the start.
  make_ads();
  run(5.0);
  EXPECT_FALSE(ads->services_started());
  prefs.set_int("tutorial_done", 1);
  run(1.0);
  EXPECT_TRUE(ads->services_started());
  EXPECT_EQ(sdk.rewarded_loads.size(), 1u);
}

TEST_F(AdsTest, TheSdkGetsTheConsentFlowAnswerNotTrue) {
  make_ads();
  ads->SetUserConsent(false);
  run(2.0);
  ASSERT_TRUE(ads->services_started());
  EXPECT_FALSE(sdk.consent);
  // Checks the whole history of calls and not just the last value, so a brief `true` sent before
  // the real answer would fail the test.
  for (bool c : sdk.consent_calls) EXPECT_FALSE(c);
  EXPECT_FALSE(FacebookBase::instance->att);
}

TEST_F(AdsTest, InTheTutorialTheFirstSlideStartsTheServicesWithTheFlowAnswer) {
  prefs.set_int("tutorial_done", 0);
  tutorial = true;
  std::function<void()> on_close;
  eng::Event<> slide_closed;
  AppLovinBase::Tutorial().exists = [] { return true; };
  AppLovinBase::Tutorial().current_slide_id = [] { return 0; };
  AppLovinBase::Tutorial().subscribe_first_slide_close = [&](std::function<void()> fn) {
    return slide_closed.connect(std::move(fn));
  };
  make_ads();
  ads->SetUserConsent(true);
  // Waiting alone must not start anything while a tutorial controller exists; the close of the
  // slide is the trigger.
  run(3.0);
  EXPECT_FALSE(ads->services_started());
  // Drops the calls made so far, so the comparison below demands exactly one consent call after
  // the slide closes, carrying the flow's answer.
  sdk.consent_calls.clear();
  slide_closed.raise();
  slide_closed.raise();  // raised twice: starts once
  run(1.0);
  EXPECT_TRUE(ads->services_started());
  EXPECT_EQ(sdk.consent_calls, std::vector<bool>{true});
  EXPECT_EQ(sdk.rewarded_loads.size(), 1u);
}

TEST_F(AdsTest, WithoutAnAnswerFromTheSplashTheStoredConsentWhileOnlineIsUsed) {
  prefs.set_int("cons", 1);
  make_ads();
  EXPECT_TRUE(ads->ConsentAnswer());
  // The stored value is still 1 here; the lost network alone turns the answer to false.
  online = false;
  EXPECT_FALSE(ads->ConsentAnswer());
}

// The delay is 1.5 to the power of the failure count, capped at 30 s. Failure 8 gives 25.63 s;
// failure 9 would give 38.44 s and so gets 30.
TEST_F(AdsTest, RetryDelayTable) {
  const float expected[] = {1.5f, 2.25f, 3.375f, 5.0625f, 7.59375f, 11.390625f, 17.0859375f, 25.628906f, 30.0f, 30.0f, 30.0f};
  for (int i = 0; i < 11; ++i) EXPECT_NEAR(AppLovinBase::RetryDelay(i + 1), expected[i], 1e-4) << "failure " << i + 1;
}

TEST_F(AdsTest, TheNinthFailureInARowWaitsThirtySeconds) {
  start_ads();
  eng::LogCapture log;
  eng::AdError err{eng::AdErrorCode::NoFill, ""};
  // No frame runs between the failures, so no retry can start in between: the counter follows
  // failures reported, not retries made.
  for (int i = 0; i < 9; ++i) sdk.rewarded.load_failed.raise("unit-r", &err);
  EXPECT_EQ(ads->retryAttempt, 9);
  EXPECT_EQ(ads->last_error_reward, 204);
  EXPECT_TRUE(log.contains("повтор через 30.00 с"));
  EXPECT_TRUE(log.contains("повтор через 25.63 с"));
  // A successful load resets the count, so the next failure starts again at 1.5 s.
  sdk.rewarded.loaded.raise(info());
  EXPECT_EQ(ads->retryAttempt, 0);
}

TEST_F(AdsTest, LoadThrottle) {
  start_ads();
  // In flight and never answered: the refresh asks again only after more than 6 s.
  run(20.0);
  ASSERT_GE(sdk.rewarded_loads.size(), 3u);
  for (size_t i = 1; i < sdk.rewarded_loads.size(); ++i) {
    double gap = sdk.rewarded_loads[i] - sdk.rewarded_loads[i - 1];
    EXPECT_GT(gap, 6.0);
    EXPECT_LT(gap, 6.3);
  }
  // Answered (nothing in flight): more than 3 s between requests, never less.
  sdk.rewarded.loaded.raise(info());
  sdk.rewarded_loads.clear();
  double last = world.time().unscaled_time;
  for (int i = 0; i < 3; ++i) {
    run(0.5);
    sdk.rewarded.loaded.raise(info());  // clears the in-flight flag again
  }
  run(20.0);
  for (size_t i = 0; i < sdk.rewarded_loads.size(); ++i) {
    // The first request after the clear has no predecessor in the list. Taking `last - 10` as its
    // predecessor makes its gap at least 10 s, so the check has force from the second request on.
    double prev = i == 0 ? last - 10 : sdk.rewarded_loads[i - 1];
    EXPECT_GT(sdk.rewarded_loads[i] - prev, 3.0);
  }
  // Nothing is requested while an advert is ready.
  sdk.rewarded_ready = true;
  size_t n = sdk.rewarded_loads.size();
  run(10.0);
  EXPECT_EQ(sdk.rewarded_loads.size(), n);
}

TEST_F(AdsTest, RepeatLockTenVersusThirtyOneSeconds) {
  start_ads();
  sdk.rewarded_ready = true;
  int paid1 = 0, paid2 = 0, paid3 = 0;
  ads->ShowRewardAd([&] { ++paid1; }, "reward_2x");
  // At 10 s the second request is refused and its callback dropped; at 31 s the third one is
  // shown. The advert from the first request never reported an end, so it is elapsed time that
  // frees the lock, and the reward then goes to the newest accepted callback.
  run(10.0);
  ads->ShowRewardAd([&] { ++paid2; }, "call_tow");
  EXPECT_EQ(sdk.rewarded_shows.size(), 1u);
  run(21.0);
  ads->ShowRewardAd([&] { ++paid3; }, "repair_all");
  EXPECT_EQ(sdk.rewarded_shows.size(), 2u);
  sdk.rewarded.reward_received.raise(info());
  EXPECT_EQ(paid1, 0);
  EXPECT_EQ(paid2, 0);
  EXPECT_EQ(paid3, 1);
  // After an advert ended a new request is taken at once.
  ads->ShowRewardAd([&] { ++paid1; }, "upgrade");
  EXPECT_EQ(sdk.rewarded_shows.size(), 3u);
}

TEST_F(AdsTest, RewardAndHideInEitherOrderPayOnce) {
  struct Case {
    const char* name;
    std::vector<std::string> order;
    int paid;
    int watched;
    int canceled;
  };
  const Case cases[] = {
      {"reward, hide", {"reward", "hide"}, 1, 1, 0},
      {"hide, reward", {"hide", "reward"}, 1, 1, 0},
      {"hide only", {"hide"}, 0, 0, 1},
      {"hide, late reward after the grace", {"hide", "wait", "reward"}, 0, 0, 1},
      {"reward twice", {"reward", "reward", "hide"}, 1, 1, 0},
  };
  start_ads();
  sdk.rewarded_ready = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    int paid = 0;
    // Clears the lock left by the previous case, so that this request is accepted whatever order
    // the last one ended in.
    ads->isDisplayedADS = false;
    ads->ShowRewardAd([&] { ++paid; }, "auto_load_cargo");
    for (const auto& step : c.order) {
      if (step == "reward") sdk.rewarded.reward_received.raise(info());
      if (step == "hide") sdk.rewarded.hidden.raise(info());
      if (step == "wait") run(1.5);
      run(0.1);
    }
    // Lets the grace period after a hide run out before counting; a cancelled view is not known to
    // be cancelled until then.
    run(1.5);
    EXPECT_EQ(paid, c.paid);
    EXPECT_EQ(count("video_ads_watch", "\"watched\""), c.watched);
    EXPECT_EQ(count("video_ads_watch", "\"canceled\""), c.canceled);
  }
}

TEST_F(AdsTest, TheTutorialPaysAtOnceWithoutAnAdvert) {
  start_ads();
  // Set after the services started, so the payment comes from the tutorial branch of a running
  // wrapper. The callback runs inside the call, with no frame stepped.
  tutorial = true;
  int paid = 0;
  ads->ShowRewardAd([&] { ++paid; }, "upgrade");
  EXPECT_EQ(paid, 1);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(sdk.rewarded_shows.empty());
}

TEST_F(AdsTest, IsRewardReadyWithAndWithoutTheWaitWindowTemplate) {
  start_ads();
  EXPECT_FALSE(ads->isRewardReady());
  EXPECT_TRUE(ads->runningLoadAds);
  ads->WaiterPanel = LoaderAds::MakeDefault;
  // No advert is ready here, yet the answer is true: with a template the wait window can take the
  // request and wait for one.
  EXPECT_TRUE(ads->isRewardReady());
  sdk.rewarded_ready = true;
  ads->WaiterPanel = nullptr;
  EXPECT_TRUE(ads->isRewardReady());
  EXPECT_TRUE(ads->isRewardReadyBool);
}

}  // namespace
}  // namespace rh::test
