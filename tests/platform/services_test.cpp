// Service start-up: attribution, social SDK, crash reporting, event analytics activation, and
// the metrics file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/services/attribution.h"
#include "engine/services/crash_recorder.h"
#include "engine/services/social.h"
#include "game/ADS/AppLovinBase.h"
#include "game/AppMetricaActivator.h"
#include "game/AppsFlayerATT.h"
#include "game/CrashlyticsInit.h"
#include "game/FacebookBase.h"
#include "tests/platform/fakes.h"

namespace rh::test {
namespace {

// A missing file gives an empty string, so a test that looks for text in it fails on the
// expectation instead of stopping with an error.
std::string read_all(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Fixture that installs its own logging SDKs through global pointers. They point at members, so
// the destructor clears both globals before those members are destroyed. The directory carries the
// process id and test name to keep parallel runs apart.
class ServicesTest : public PlatformTest {
 protected:
  ServicesTest() {
    dir = std::filesystem::temp_directory_path() /
          ("rh_services_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::install_attribution_sdk(&attribution);
    eng::install_social_sdk(&social);
  }
  ~ServicesTest() override {
    eng::install_attribution_sdk(nullptr);
    eng::install_social_sdk(nullptr);
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  eng::LoggingAttributionSdk attribution;
  eng::LoggingSocialSdk social;
};

TEST_F(ServicesTest, AttributionStartsAtOnceAfterTheTutorialAndTwoSecondsLaterIn) {
  for (int done : {1, 0}) {
    SCOPED_TRACE(done);
    prefs.set_int("tutorial_done", done);
    // A new SDK for each case, since the one that was started in the first case could not show
    // whether the second case starts it late.
    eng::LoggingAttributionSdk sdk_for_case;
    eng::install_attribution_sdk(&sdk_for_case);
    auto* go = world.create_object("AppsFlyer");
    auto* a = go->add_component<AppsFlayerATT>();
    a->init();
    EXPECT_EQ(sdk_for_case.started(), done == 1);
    // 1.9 seconds is just short of the wait and the next 0.2 goes past it, to 2.1. With the
    // tutorial done the SDK has been started since `init()`.
    run(1.9);
    EXPECT_EQ(sdk_for_case.started(), done == 1);
    run(0.2);
    EXPECT_TRUE(sdk_for_case.started());
    // The starter must be gone before the next case: while one exists, another destroys itself, as
    // the next test shows.
    world.destroy(go);
    run(0.02);
    // `sdk_for_case` dies at the end of this pass, so the global must point back to the fixture's
    // SDK first.
    eng::install_attribution_sdk(&attribution);
  }
}

TEST_F(ServicesTest, ASecondAttributionStarterDestroysItself) {
  auto* first = world.create_object("A")->add_component<AppsFlayerATT>();
  world.create_object("B")->add_component<AppsFlayerATT>();
  // The surplus starter is gone only after the world has run, so the count is taken after these
  // frames.
  run(0.05);
  EXPECT_EQ(AppsFlayerATT::Instance, first);
  EXPECT_EQ(world.find_objects_of_type<AppsFlayerATT>().size(), 1u);
}

TEST_F(ServicesTest, ADisabledSocialWrapperStartsNothingButTheAdvertsGoOn) {
  // `auto` makes a copy of the state behind the returned reference. The last line puts it back,
  // since the state is shared beyond this test.
  auto saved = AppLovinBase::GameState();
  prefs.set_int("tutorial_done", 1);
  world.create_object("AppsFlyer")->add_component<AppsFlayerATT>();
  auto* fb = world.create_object("Facebook")->add_component<FacebookBase>();
  // Set after the component is added but before the world runs, so the flag is in place when the
  // services are started.
  fb->isDisabled = true;
  auto* ads = world.create_object("Ads")->add_component<AppLovinBase>();
  sdk.ready();
  run(2.0);
  EXPECT_FALSE(social.is_initialized());
  EXPECT_FALSE(fb->initing);
  // The adverts must not wait for the social SDK, which stays uninitialised throughout this test.
  EXPECT_TRUE(ads->services_started());
  EXPECT_FALSE(sdk.rewarded_loads.empty());
  AppLovinBase::GameState() = saved;
}

TEST_F(ServicesTest, SocialSdkStartAndItsHideCallback) {
  auto* fb = world.create_object("Facebook")->add_component<FacebookBase>();
  fb->att = true;
  fb->init();
  EXPECT_TRUE(fb->initing);
  EXPECT_TRUE(social.advertiser_tracking());
  // The argument tells whether the game is shown: false stops game time with a scale of 0, true
  // sets it back to 1.
  fb->OnHideUnity(false);
  EXPECT_EQ(world.time().time_scale, 0.0f);
  fb->OnHideUnity(true);
  EXPECT_EQ(world.time().time_scale, 1.0f);
}

TEST_F(ServicesTest, CrashlyticsSwitchesCollectionOnOnlyWhenAvailable) {
  // Status 0 is the available case; 2 stands for a status that must leave both switches off.
  for (int status : {0, 2}) {
    metrics.status = status;
    // Cleared for each case, as the first one turns them on. No `run()` follows below, so the
    // component must act while it is being added.
    metrics.collection = metrics.fatal = false;
    world.create_object("Crashlytics")->add_component<CrashlyticsInit>();
    EXPECT_EQ(metrics.collection, status == 0);
    EXPECT_EQ(metrics.fatal, status == 0);
  }
}

TEST_F(ServicesTest, ACrashIsRecordedAndReportedAtTheNextStart) {
  // The crash happens in a child process, so the test itself survives to read the record the child
  // leaves in `dir`.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    eng::crash::install(dir);
    std::raise(SIGSEGV);
    // Reached only if the signal did not end the child. The child then exits normally, without
    // running the parent's test clean-up, and the `WIFSIGNALED` check fails.
    _exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  // Recording must not swallow the signal: the child still has to die of SIGSEGV and not exit with
  // a code.
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  ASSERT_TRUE(std::filesystem::exists(dir / "crash.txt"));
  EXPECT_NE(read_all(dir / "crash.txt").find("signal 11 (SIGSEGV)"), std::string::npos);

  // The first install finds the child's record, reports it as `app_crash` and deletes it, hence
  // true. The second finds nothing and returns false. Each is followed by `uninstall()`, so that
  // the handlers do not stay on in the test process.
  EXPECT_TRUE(CrashlyticsInit::install(dir));
  eng::crash::uninstall();
  ASSERT_EQ(metrics.events.size(), 1u);
  EXPECT_EQ(metrics.events[0].name, "app_crash");
  EXPECT_NE(metrics.events[0].params.find("SIGSEGV"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "crash.txt"));  // reported once
  EXPECT_FALSE(CrashlyticsInit::install(dir));
  eng::crash::uninstall();
}

TEST_F(ServicesTest, AnUncaughtExceptionIsRecordedWithItsText) {
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    eng::crash::install(dir);
    try {
      throw std::runtime_error("boiler burst");
    } catch (...) {
      // Called inside the catch block, where the exception is still the current one, so its text
      // can be read for the record. The process then ends by SIGABRT, which is why no `_exit`
      // follows.
      std::terminate();
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::string record = read_all(dir / "crash.txt");
  EXPECT_NE(record.find("SIGABRT"), std::string::npos);
  EXPECT_NE(record.find("uncaught exception: boiler burst"), std::string::npos);
}

TEST_F(ServicesTest, MetricsFileLinesInTheOrderGiven) {
  eng::JsonlMetrics file(dir / "metrics.jsonl");
  file.log_event("purchase", {{"adUnitIdentifier", std::string("u")}, {"value", 0.5}, {"count", int64_t{3}}});
  file.log_event("lowvalue_enter0_01", {{"value", 0.01}, {"currency", std::string("USD")}});
  // Events logged from here on leave no line in the file. It is read while `file` is still open,
  // so the earlier lines must already have been written out.
  file.set_collection_enabled(false);
  file.log_event("dropped", {});
  EXPECT_EQ(read_all(dir / "metrics.jsonl"),
            "{\"event\":\"purchase\",\"params\":{\"adUnitIdentifier\":\"u\",\"value\":0.5,\"count\":3}}\n"
            "{\"event\":\"lowvalue_enter0_01\",\"params\":{\"value\":0.01,\"currency\":\"USD\"}}\n");
}

TEST_F(ServicesTest, EventAnalyticsIsActivatedOnce) {
  // Activation happens once per process and is remembered in static state, so that state is
  // cleared before and after the test.
  AppMetricaActivator::ResetForTests();
  int activations = 0;
  AppMetricaConfig seen;
  // The lambda refers to locals of this test, so it has to be removed again before they go out of
  // scope.
  AppMetricaActivator::Activation = [&](const AppMetricaConfig& c) {
    ++activations;
    seen = c;
  };
  EXPECT_TRUE(AppMetricaActivator::Activate());
  // The second call returns false and does not reach the callback, so the count stays at 1.
  EXPECT_FALSE(AppMetricaActivator::Activate());
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(seen.SessionTimeout, 300);
  EXPECT_TRUE(seen.CrashReporting);
  EXPECT_FALSE(seen.LocationTracking);
  EXPECT_TRUE(seen.ApiKey.empty());  // no key committed
  AppMetricaActivator::Activation = nullptr;
  AppMetricaActivator::ResetForTests();
}

}  // namespace
}  // namespace rh::test
