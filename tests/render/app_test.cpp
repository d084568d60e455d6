// The frame driver's own rules: focus pauses the game; the headless screenshot draws the last
// frame.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>

#include "engine/app/app.h"
#include "engine/services/analytics.h"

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

TEST(App, HeadlessScriptRunEndsWithItsScript) {
  // The frame cap is only a safety net: each run must end on its own long before it.
  const auto dir = std::filesystem::path(RAILHAUL_BINARY_DIR) / "test_output" / "app_scripts";
  std::filesystem::create_directories(dir / "a_folder.script");
  struct Case {
    const char* file;
    const char* text;  // nullptr: the file is not written (a folder, or missing)
    int code;
  } cases[] = {
      {"steps.script", "wait 0.1\n", 0},
      {"comments_only.script", "# nothing to do yet\n\n", 0},
      {"empty.script", "", 0},
      {"quits.script", "quit 4\n", 4},
      {"a_folder.script", nullptr, 2},
      {"missing.script", nullptr, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto file = dir / c.file;
    if (c.text) std::ofstream(file, std::ios::binary) << c.text;
    CommandLine o;
    o.headless = true;
    o.frames = 600;
    o.script = file.string();
    App app(o);
    app.world().register_scene("s", [](Scene&) {});
    EXPECT_EQ(app.run("s"), c.code);
    EXPECT_LT(app.world().time().frame_count, 60);
  }
}

// A crash must not lose a whole run of events: the driver flushes them every two seconds of
// real time (1/60 s per headless frame) and once more at exit.
TEST(App, AnalyticsReachTheDiskEveryTwoSecondsAndAtExit) {
  struct CountingAnalytics : Analytics {
    using Analytics::report_event;
    void report_event(std::string_view, const Json&) override {}
    void flush() override { ++flushes; }
    int flushes = 0;
  } counting;
  install_analytics(&counting);
  CommandLine o;
  o.headless = true;
  o.frames = 5 * 60;  // five seconds
  App app(o);
  app.world().register_scene("s", [](Scene&) {});
  EXPECT_EQ(app.run("s"), 0);
  install_analytics(nullptr);
  EXPECT_EQ(counting.flushes, 2 + 1);
}

}  // namespace
