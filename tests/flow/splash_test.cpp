// The start-up splash: the consent answer for the ads wrapper, "GDPR", the start-up steps in
// real time and the clamped final wait in game time, then "SplashLoader".
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/paths.h"

#include "engine/services/reachability.h"
#include "game/ADS/AppLovinBase.h"
#include "game/SplashLoader.h"
#include "game/consent/UserConsentManager.h"
#include "flow_env.h"

namespace {

using flow_test::FlowTest;
using rh::SplashLoader;

TEST(SplashWait, RemainingTimeIsClamped) {
  struct Case {
    float total;
    size_t steps;
    float expected;
  } cases[] = {{1.0f, 4, 0.5f}, {10.0f, 0, 3.0f}, {2.0f, 3, 1.55f}, {0.0f, 0, 0.5f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(SplashLoader::RemainingWait(c.total, c.steps, 0.15f), c.expected);
}

class SplashTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    world->register_scene(rh::Scene_names::SplashLoader, [](eng::Scene&) {});
    rh::Orva::UserConsentManager::SetInstance(nullptr);
  }
  void TearDown() override {
    rh::Orva::UserConsentManager::SetInstance(nullptr);
    eng::set_internet_reachability(nullptr);
    FlowTest::TearDown();
  }
  // A splash scene as its builder makes it, but with the test's own steps; the keeper hands
  // over the game state.
  SplashLoader* open_splash(float time_to_load, int steps, bool with_ads = true) {
    world->register_scene("Splash", [=, this](eng::Scene& s) {
      eng::GameObject* accepted = s.create_object("Accepted");
      accepted->set_active(false);
      auto* splash = s.create_object("SplashLoader")->add_component<SplashLoader>();
      splash->Accepted = accepted;
      splash->TimeToSceneLoad = time_to_load;
      for (int i = 0; i < steps; ++i)
        splash->SmpSequence.push_back(i == 1 ? std::function<void()>() : [this] { raised.push_back(world->time().unscaled_time); });
      if (with_ads) s.create_object("AppLovinBase")->add_component<rh::AppLovinBase>()->isDisabled = true;
      s.create_object("TransferData")->add_component<rh::TransferData>();
      s.create_object("Data_manager")->add_component<rh::Data_manager>();
      eng::Handle<SplashLoader> h(splash);
      s.create_object("TD_cheker")->add_component<rh::TD_cheker>()->isLoadedData.connect([h](rh::Data_manager& d) {
        if (auto* sp = h.get()) sp->init(d);
      });
    });
    world->load_scene("Splash");
    world->step(1.0 / 60);
    return world->find_object_of_type<SplashLoader>();
  }
  // Frames until "SplashLoader" is open; the real time it took.
  double run_to_splash_loader(int limit = 3000) {
    double start = world->time().unscaled_time;
    for (int i = 0; i < limit && active() != rh::Scene_names::SplashLoader; ++i) world->step(1.0 / 60);
    return world->time().unscaled_time - start;
  }
  std::vector<double> raised;
};

TEST_F(SplashTest, StepsInRealTimeThenTheClampedWait) {
  prefs->set_int("cons", 1);
  eng::LogCapture logs;
  SplashLoader* splash = open_splash(1.0f, 4);
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->game_state(), rh::Data_manager::Instance);
  run_to_splash_loader();
  EXPECT_EQ(active(), "SplashLoader");
  EXPECT_EQ(prefs->get_int("GDPR"), 1);
  EXPECT_EQ(td().scene, "Menu");
  EXPECT_FALSE(prefs->has("Save"));  // opened directly: no save, no loading scene of its own
  // Steps 0, 2 and 3 raised (1 is empty, its pause still taken) 0.15 s apart; then 0.5 s.
  ASSERT_EQ(raised.size(), 3u);
  EXPECT_NEAR(raised[1] - raised[0], 0.30, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(raised[2] - raised[1], 0.15, 1.0 / 60 + 1e-6);
  EXPECT_TRUE(logs.contains("до загрузки 0.5"));
  EXPECT_TRUE(logs.contains("AppLovin: SetUserConsent true"));
}

TEST_F(SplashTest, FinalWaitRunsInGameTime) {
  prefs->set_int("cons", 1);
  open_splash(10.0f, 0);
  // Wait for the consent flow, then slow the game down: the 3 s wait takes 6 s of real time.
  for (int i = 0; i < 3000 && !prefs->has("GDPR"); ++i) world->step(1.0 / 60);
  ASSERT_TRUE(prefs->has("GDPR"));
  world->time().time_scale = 0.5f;
  double took = run_to_splash_loader();
  EXPECT_NEAR(took, 6.0, 0.1);
}

TEST_F(SplashTest, ConsentAnswerNeedsTheNetwork) {
  struct Case {
    bool consent_stored;
    bool online;
    const char* told;
  } cases[] = {{true, true, "SetUserConsent true"}, {true, false, "SetUserConsent false"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    restart();
    world = std::make_unique<eng::World>();
    world->register_scene(rh::Scene_names::SplashLoader, [](eng::Scene&) {});
    rh::Orva::UserConsentManager::SetInstance(nullptr);
    if (c.consent_stored) prefs->set_int("cons", 1);
    eng::set_internet_reachability([online = c.online] { return online; });
    eng::LogCapture logs;
    open_splash(0.5f, 0);
    run_to_splash_loader(60 * 30);
    EXPECT_EQ(active(), "SplashLoader");
    EXPECT_TRUE(logs.contains(c.told));
  }
}

TEST_F(SplashTest, AcceptedShownWhenTheStepWasPassedBefore) {
  for (int gdpr : {0, 1}) {
    SCOPED_TRACE(gdpr);
    restart();
    world = std::make_unique<eng::World>();
    world->register_scene(rh::Scene_names::SplashLoader, [](eng::Scene&) {});
    rh::Orva::UserConsentManager::SetInstance(nullptr);
    prefs->set_int("cons", 1);
    prefs->set_int("GDPR", gdpr);
    eng::LogCapture logs;
    SplashLoader* splash = open_splash(0.5f, 0, false);
    EXPECT_EQ(world->find("Accepted") != nullptr, gdpr == 1);
    EXPECT_EQ(splash->is_accepted(), gdpr == 1);
    run_to_splash_loader();
    EXPECT_TRUE(logs.contains("Orva flow finished!"));  // the flow runs either way
    EXPECT_TRUE(logs.contains("нет AppLovinBase"));
    EXPECT_EQ(active(), "SplashLoader");
  }
}

TEST_F(SplashTest, ConsentFlowThatEndsAtOnceStillShowsTheMarkerFoundAtStart) {
  // Without its settings the consent manager cannot be made: the flow "ends" inside init, and
  // that end stores "GDPR" = 1. A first start must not be shown as accepted because of it.
  const std::filesystem::path content = eng::paths::content_dir();
  const std::filesystem::path empty = std::filesystem::path(dir) / "no_content";
  std::filesystem::create_directories(empty);
  eng::paths::set_content_dir(empty);
  eng::LogCapture logs;
  SplashLoader* splash = open_splash(0.5f, 0);
  eng::paths::set_content_dir(content);
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(logs.contains("going on without consent"));
  EXPECT_EQ(prefs->get_int("GDPR"), 1);
  EXPECT_FALSE(splash->is_accepted());
  EXPECT_EQ(world->find("Accepted"), nullptr);
  run_to_splash_loader();
  EXPECT_EQ(active(), "SplashLoader");
}

}  // namespace
