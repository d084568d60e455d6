#pragma once
// The garage on the shipped content pack, headless: the real "Menu" scene built by its builder
// in a test world, in-memory settings with the tutorial done, recorded analytics and metrics,
// fake adverts (ready or not, rewarded at once), a settable network and an injected wall clock.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/developer.h"
#include "engine/core/paths.h"
#include "engine/core/wall_clock.h"
#include "engine/platform/links.h"
#include "engine/render/sprite.h"
#include "engine/services/metrics.h"
#include "game/Review.h"
#include "game/SliderAdd.h"
#include "game/Settings.h"
#include "game/Store/StoreBase.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/menu/Achivments_ui.h"
#include "game/menu/Crew/Crew_Window.h"
#include "game/menu/DailyBonus.h"
#include "game/menu/Garage_ads.h"
#include "game/menu/Garage_settings.h"
#include "game/menu/Menu.h"
#include "game/menu/Select_locomotive.h"
#include "game/menu/Train_color.h"
#include "game/menu/Upgrade_window.h"
#include "game/scenes/Scenes.h"
#include "tests/state/state_env.h"

namespace garage_test {

class MetricsRecorder : public eng::Metrics {
 public:
  void log_event(const std::string& name, const std::vector<eng::MetricParam>& params) override {
    events.push_back({name, eng::metric_params_json(params)});
  }
  void check_and_fix_dependencies(std::function<void(int)> done) override { done(0); }
  void set_collection_enabled(bool) override {}
  void set_report_uncaught_exceptions_as_fatal(bool) override {}
  struct E {
    std::string name;
    eng::Json params;
  };
  std::vector<E> events;
};

// A local date and time as the wall clock's instant (TZ is UTC in these tests).
inline std::chrono::system_clock::time_point at(int y, int m, int d, int hh = 12, int mm = 0) {
  return std::chrono::system_clock::time_point(
      std::chrono::seconds(rh::DateTime::Make(y, m, d, hh, mm, 0, rh::DateTimeKind::Utc).UnixSeconds()));
}

class GarageTest : public state_test::StateTest {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    StateTest::SetUp();
    std::vector<std::string> problems;
    ASSERT_TRUE(rh::ContentPack::read(eng::paths::content_dir() / "content", pack, problems));
    loc.load_directory(eng::paths::content_dir() / "localization");
    loc.set_language_code("en", false);
    eng::install_metrics(&metrics);
    eng::set_wall_clock(&clock);
    clock.set(at(2026, 3, 10));
    eng::device::Overrides o;
    o.model = "Test Phone";
    o.reachability = eng::device::Reachability::via_local_area;
    o.system_language = "English";
    eng::device::set_overrides(o);
    auto& fake = rh::garage_ads::fake();
    fake.ready = [this] { return ads_ready; };
    fake.show = [this](std::function<void()> reward, const std::string& placement) {
      placements.push_back(placement);
      if (ads_reward) reward();
    };
    fake.last_error = [] { return 204; };
    eng::clear_recorded_links();
    prefs->set_int("tutorial_done", 1);
    prefs->set_int("cons", 1);
  }
  void TearDown() override {
    rh::garage_ads::fake() = {};
    eng::set_wall_clock(nullptr);
    eng::install_metrics(nullptr);
    rh::Garage_settings::install(nullptr);
    StateTest::TearDown();
  }

  // Opens the garage as the game would and lets it settle.
  void open_garage() {
    if (!world) world = std::make_unique<eng::World>();
    world->register_scene("Menu", rh::scenes::build_Menu);
    world->register_scene("loader", [](eng::Scene&) {});
    world->register_scene("Map", [](eng::Scene&) {});
    world->load_scene("Menu");
    frames(3);
  }
  // Steps `seconds` of real (and game) time.
  void run(double seconds) { frames(int(seconds * 60 + 0.5)); }

  template <class T>
  T* find() const {
    return world->find_object_of_type<T>();
  }
  rh::Menu& menu() { return *rh::Menu::Instance; }
  rh::Select_locomotive& lineup() { return *rh::Select_locomotive::Instance; }
  rh::Player_data_sm& player() { return dm().Player; }
  // How many times the saved game was written since the last call.
  int saves() {
    int n = log.count("Сохранение данных");
    int fresh = n - saves_seen;
    saves_seen = n;
    return fresh;
  }

  eng::ManualWallClock clock;
  MetricsRecorder metrics;
  bool ads_ready = true;
  bool ads_reward = true;
  std::vector<std::string> placements;
  eng::LogCapture log;
  int saves_seen = 0;
};

}  // namespace garage_test
