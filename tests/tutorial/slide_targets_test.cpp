// Every slide of the shipped table points at objects its scene, built headless by the scene's own
// builder from the shipped content, really has: a renamed button fails here. One fixture per
// scene brings the scene to where the tutorial player meets it; the check runs over the table's
// rows of that scene.
//
// A slide looks its targets up when it shows, and many exist as active objects only at that
// moment: the station menu's button while the train stands in a station zone, the repair and
// add-on buttons inside the menu's closed panel, the result's buttons on the result screen that
// stays inactive until the finish, the workshop's rows on a page not yet opened. The check
// therefore searches the scene's inactive objects too: what it proves is that the scene builds
// an object of that name at all, which is what a rename breaks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/app/systems.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/localization/localization.h"
#include "engine/services/analytics.h"
#include "engine/ui/selectable.h"
#include "game/Cargo_loading/Cargo_yard_settings.h"
#include "game/Cargo_loading/Loader/Loader_content.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Game.h"
#include "game/Tutorial/TutorialSlide.h"
#include "game/Tutorial/Tutorial_table.h"
#include "game/content/ContentCheck.h"
#include "game/content/ContentPack.h"
#include "game/gameplay/Generator_random_location/Track_content.h"
#include "game/inter_scene/TD_cheker.h"
#include "game/inter_scene/TransferData.h"
#include "game/map/Map_scene_values.h"
#include "game/map/Stantion_manager.h"
#include "game/map/UI/Mission_list.h"
#include "game/menu/Garage_settings.h"

namespace {

namespace fs = std::filesystem;

// The scenes this file has a fixture for; a row of any other scene fails (below).
const std::set<std::string> kCoveredScenes{"Menu", "Map", "Cargo_manipulator", "Gameplay"};

// The shipped content installed as the game's start installs it; the scenes registered as the
// game registers them.
class SlideTargets : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("railhaul-slides-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    prefs_ = std::make_unique<eng::Prefs>(dir_ / "prefs.json");
    eng::install_prefs(prefs_.get());
    prefs_->set_int("cons", 1);
    eng::install_analytics(&analytics_);
    loc_.load_directory(eng::paths::content_dir() / "localization");
    loc_.set_language_code("en", false);
    eng::install_localization(&loc_);
    const fs::path content = eng::paths::content_dir();
    std::vector<std::string> problems;
    ASSERT_TRUE(rh::ContentPack::read(content / "content", pack_, problems));
    rh::ContentPack::install(&pack_);
    std::vector<rh::ContentProblem> p;
    ASSERT_TRUE(rh::Map_scene_values::load(content, p));
    ASSERT_TRUE(rh::Track_content::read(content / "track", track_, p));
    rh::Track_content::install(&track_);
    ASSERT_TRUE(rh::read_garage_settings(content / "scenes" / "garage.json", garage_, p));
    rh::Garage_settings::install(&garage_);
    ASSERT_TRUE(rh::read_cargo_yard_settings(content, &pack_, yard_, p));
    rh::Cargo_yard_settings::install(&yard_);
    ASSERT_TRUE(rh::read_loader_content(content, &pack_, loaders_, p));
    rh::Loader_content::install(&loaders_);
    ASSERT_TRUE(rh::read_tutorial_table(content, table_, p));
    rh::Tutorial_table::install(&table_);
    // Nothing leaves the scene under test: scene changes are recorded, not made.
    rh::Stantion_manager::LoadScene = [](const std::string&) {};
    rh::Mission_list::MemoryMB = [] { return 4096; };
    world_ = std::make_unique<eng::World>();
    eng::SystemsOptions o;
    o.headless_video = true;
    systems_ = std::make_unique<eng::Systems>(*world_, o);
    rh::register_scenes(*world_);
  }
  void TearDown() override {
    systems_.reset();
    world_.reset();
    rh::Data_manager::Instance = nullptr;
    rh::TransferData::Instance = nullptr;
    rh::TD_cheker::Instance = nullptr;
    rh::Stantion_manager::LoadScene = nullptr;
    rh::Mission_list::MemoryMB = nullptr;
    rh::Tutorial_table::install(nullptr);
    rh::Loader_content::install(nullptr);
    rh::Cargo_yard_settings::install(nullptr);
    rh::Garage_settings::install(nullptr);
    rh::Track_content::install(nullptr);
    rh::ContentPack::install(nullptr);
    eng::install_localization(nullptr);
    eng::install_analytics(nullptr);
    eng::install_prefs(nullptr);
    prefs_.reset();
    fs::remove_all(dir_);
  }

  // The slide the player has stored on arriving in `scene`: the one before its first row, so
  // the scene is built as the tutorial builds it for them.
  int32_t stored_on_arrival(const std::string& scene) const {
    for (const rh::Tutorial_slide_row& r : table_.slides)
      if (r.scene == scene && r.id > 0) return r.id - 1;
    return 0;
  }
  void open(const std::string& scene, int frames = 5) {
    prefs_->set_int("tutorial_slide", stored_on_arrival(scene));
    world_->load_scene(scene);
    step(frames);
  }
  void step(int frames) {
    for (int i = 0; i < frames; ++i) world_->step(1.0 / 60);
  }

  // An object of that name anywhere in the open scene, inactive ones included (see the top).
  static const eng::GameObject* find_named(const eng::GameObject* o, const std::string& name) {
    if (o->name() == name) return o;
    for (const eng::GameObject* c : o->children())
      if (const eng::GameObject* f = find_named(c, name)) return f;
    return nullptr;
  }
  bool scene_has(const std::string& scene, const std::string& name) const {
    const eng::Scene* s = world_->scene_by_name(scene);
    if (!s) return false;
    for (const eng::GameObject* root : s->root_objects())
      if (find_named(root, name)) return true;
    return false;
  }

  // Every object the scene's rows name: arrows, holes, completing objects, value controls, and
  // what a slide hides or shows.
  void expect_targets_of(const std::string& scene) {
    ASSERT_EQ(world_->active_scene_name(), scene);
    int rows = 0;
    for (const rh::Tutorial_slide_row& r : table_.slides) {
      if (r.scene != scene) continue;
      ++rows;
      std::vector<std::string> names = r.complete;
      names.insert(names.end(), r.hide.begin(), r.hide.end());
      names.insert(names.end(), r.show.begin(), r.show.end());
      for (const std::string& n : {r.arrow, r.dim, r.value_of}) names.push_back(n);
      for (const std::string& n : names) {
        if (n.empty() || n == "Tutorial_Next") continue;  // the slide's own button
        EXPECT_TRUE(scene_has(scene, n)) << "slide " << r.id << " (" << scene << ") names \"" << n
                                         << "\", which the scene does not build";
      }
    }
    EXPECT_GT(rows, 0) << "the table has no slide in " << scene;
    // The gates the tutorial puts on the scene's buttons.
    for (const rh::Tutorial_gate_row& g : table_.gates) {
      if (g.scene != scene) continue;
      for (const std::string& n : g.buttons) {
        EXPECT_TRUE(scene_has(scene, n)) << "the gate in " << scene << " names \"" << n << "\", which it does not build";
      }
    }
  }

  fs::path dir_;
  std::unique_ptr<eng::Prefs> prefs_;
  eng::AnalyticsRecorder analytics_;
  eng::Localization loc_;
  rh::ContentPack pack_;
  rh::Track_content track_;
  rh::Garage_settings garage_;
  rh::Cargo_yard_settings yard_;
  rh::Loader_content loaders_;
  rh::Tutorial_table table_;
  std::unique_ptr<eng::World> world_;
  std::unique_ptr<eng::Systems> systems_;
};

TEST_F(SlideTargets, EverySlideIsInASceneCheckedHere) {
  for (const rh::Tutorial_slide_row& r : table_.slides)
    EXPECT_TRUE(kCoveredScenes.count(r.scene)) << "slide " << r.id << " is in \"" << r.scene
                                               << "\": give that scene a fixture in this file";
}

// The garage, where the tutorial starts and where it ends after the result.
class GarageSlides : public SlideTargets {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SlideTargets::SetUp());
    open("Menu");
  }
};
TEST_F(GarageSlides, PointAtTheGaragesObjects) {
  // The search is not vacuous: a name nothing has is not found.
  EXPECT_FALSE(scene_has("Menu", "Go_Map_renamed"));
  expect_targets_of("Menu");
}

// The gates keep the store and its like locked while the tutorial runs, also in a garage with
// no slide due (the player is on the map's part), where every other button works.
TEST_F(GarageSlides, TheGatesLockTheirButtonsWhileNoSlideShows) {
  prefs_->set_int("tutorial_slide", 3);
  world_->load_scene("Menu");
  step(60);
  auto interactable = [&](const char* name) {
    const eng::GameObject* g = world_->find(name);
    const eng::Button* b = g ? g->get_component<eng::Button>() : nullptr;
    return b && b->interactable();
  };
  for (const char* name : {"Go_Store", "Go_Crew", "Go_Settings", "Go_Achievements"}) EXPECT_FALSE(interactable(name)) << name;
  for (const char* name : {"Go_Map", "Go_Workshop", "Go_Paint"}) EXPECT_TRUE(interactable(name)) << name;
}

// The map with its board filled: the tutorial's mission is the first card.
class MapSlides : public SlideTargets {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SlideTargets::SetUp());
    open("Map");
  }
};
TEST_F(MapSlides, PointAtTheMapsObjects) {
  auto* board = world_->find_object_of_type<rh::Mission_list>(true);
  ASSERT_NE(board, nullptr);
  ASSERT_FALSE(board->CurrentMissionItemPanel.empty()) << "the board is not filled yet";
  expect_targets_of("Map");
}

// The loading yard with the hand-off record's cars (the default record when none is handed over).
class YardSlides : public SlideTargets {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SlideTargets::SetUp());
    open("Cargo_manipulator");
  }
};
TEST_F(YardSlides, PointAtTheYardsObjects) { expect_targets_of("Cargo_manipulator"); }

// The run on the route the scene lays without a hand-off record: the same cab, station menu,
// add-on offer and result screen as a route from the map.
class RunSlides : public SlideTargets {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SlideTargets::SetUp());
    open("Gameplay");
  }
};
TEST_F(RunSlides, PointAtTheRunsObjects) { expect_targets_of("Gameplay"); }

// A slide shown again looks its objects up afresh instead of piling them up.
TEST_F(RunSlides, ASlideShownAgainWaitsForEachObjectOnce) {
  rh::TutorialSlide* repair = nullptr;
  for (rh::TutorialSlide* s : world_->find_objects_of_type<rh::TutorialSlide>(true))
    if (s->slide_id == 28) repair = s;
  ASSERT_NE(repair, nullptr);
  ASSERT_TRUE(repair->before_show);
  repair->before_show();
  const size_t once = repair->Event_ok_go.size();
  repair->before_show();
  EXPECT_EQ(repair->Event_ok_go.size(), once);
}

}  // namespace
