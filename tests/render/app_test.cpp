// The frame driver's own rules: focus pauses the game; the headless screenshot draws the last
// frame.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>

#include "engine/app/app.h"

namespace {

using namespace eng;

SDL_Event window_event(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

TEST(App, FocusLossPausesAndFocusGainRestoresTheTimeScale) {
  CommandLine o;
  o.headless = true;
  App app(o);
  app.world().time().time_scale = 0.5f;
  app.handle_event(window_event(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(app.paused_by_focus());
  EXPECT_FLOAT_EQ(app.world().time().time_scale, 0.0f);
  app.handle_event(window_event(SDL_WINDOWEVENT_FOCUS_LOST));  // twice: still remembers 0.5
  app.handle_event(window_event(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_FALSE(app.paused_by_focus());
  EXPECT_FLOAT_EQ(app.world().time().time_scale, 0.5f);
}

TEST(App, HeadlessScreenshotDrawsTheLastFrame) {
  auto file = std::filesystem::path(RAILHAUL_BINARY_DIR) / "test_output" / "app_last.png";
  std::filesystem::remove(file);
  CommandLine o;
  o.headless = true;
  o.frames = 2;
  o.screenshot = file.string();
  o.window_width = 320;
  o.window_height = 180;
  App app(o);
  app.world().register_scene("s", [](Scene&) {});
  EXPECT_FALSE(app.systems().video());  // nothing drawn while running
  EXPECT_EQ(app.run("s"), 0);
  ASSERT_TRUE(app.systems().video());
  EXPECT_EQ(app.systems().read_frame().width, 320);
  EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
