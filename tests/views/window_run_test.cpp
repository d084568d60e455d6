// The sponsored break and the GDPR dialog in a real window: run by hand under a display (or
// xvfb-run) with RAILHAUL_VIEWS_WINDOW=<folder>, which receives break.png, break_done.png and
// gdpr.png; skipped otherwise, so the suite never needs a display.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/app/systems.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/services/consent_platform.h"
#include "engine/services/sponsored_break_view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/ServiceViews.h"
#include "game/consent/UserConsentManager.h"

namespace rh::test {
namespace {

TEST(ServiceWindows, BreakAndGdprDialogInARealWindow) {
  const char* dir = std::getenv("RAILHAUL_VIEWS_WINDOW");
  if (!dir) GTEST_SKIP() << "set RAILHAUL_VIEWS_WINDOW=<folder> and run under a display";
  const std::string out(dir);
  eng::log::set_stderr(false);
  eng::Prefs prefs;
  eng::install_prefs(&prefs);
  eng::World world;
  auto video = eng::Video::open_window(eng::VideoOptions{});
  ASSERT_TRUE(video) << "no window";
  eng::Systems systems(world, {}, std::move(video));
  world.register_scene("demo", [](eng::Scene&) {});
  world.load_scene("demo");
  world.step(1.0 / 60);
  eng::GameObject* cam = world.create_object("Main Camera");
  cam->set_tag("MainCamera");
  cam->add_component<eng::Camera>()->background = {0.45f, 0.68f, 0.86f, 1};

  eng::StandInAdSdk sdk;
  sdk.settings().load_delay = 0;
  sdk.settings().break_seconds = 2;
  eng::install_ad_sdk(&sdk);
  eng::StandInConsentPlatform platform;
  eng::install_consent_platform(&platform);
  InstallServiceViews();

  // The break is advanced by unscaled time because the game's time scale is 0 while it shows;
  // scaled time would leave its countdown standing.
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
      }
      world.step(1.0 / 60);
      sdk.advance(world.time().unscaled_delta_time);
      systems.draw();
    }
  };
  // Collecting the UI first gives the click a current screen rectangle. A missing object returns
  // false, which fails the calling assertion.
  auto press = [&](const char* name) {
    eng::GameObject* o = world.find(name);
    if (!o) return false;
    eng::ui::collect(world);
    eng::Rect r = o->get_component<eng::RectTransform>()->screen_rect();
    eng::input().inject_click({r.x + r.w / 2, r.y + r.h / 2});
    frames(3);
    return true;
  };

  int rewards = 0;
  eng::ScopedConnection paid = sdk.rewarded.reward_received.connect([&](const eng::AdInfo&) { ++rewards; });
  sdk.load_rewarded("unit");
  frames(2);
  sdk.show_rewarded("unit", "reward_2x");
  // At 1/60 s a frame, 30 frames are 0.5 s into the 2 s break. The 100 after the first picture
  // bring it to about 2.17 s, past the end, before Close is pressed.
  frames(30);
  EXPECT_EQ(world.time().time_scale, 0.0f);
  ASSERT_TRUE(systems.save_png(out + "/break.png"));
  frames(100);
  ASSERT_TRUE(systems.save_png(out + "/break_done.png"));
  ASSERT_TRUE(press("SponsoredBreak_Close"));
  EXPECT_FALSE(sdk.break_showing());
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(world.time().time_scale, 1.0f);

  int finished = 0;
  Orva::UserConsentManager::SetInstance(nullptr);
  Orva::UserConsentManager::StartFlowSafe([&] { ++finished; });
  frames(40);
  ASSERT_NE(world.find("GDPR_Accept"), nullptr);
  ASSERT_TRUE(systems.save_png(out + "/gdpr.png"));
  ASSERT_TRUE(press("GDPR_Accept"));
  frames(60);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(world.find("GDPRWindow"), nullptr);

  Orva::UserConsentManager::SetInstance(nullptr);
  UninstallServiceViews();
  eng::install_consent_platform(nullptr);
  eng::install_ad_sdk(nullptr);
  eng::install_prefs(nullptr);
}

}  // namespace
}  // namespace rh::test
