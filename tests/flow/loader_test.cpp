// Scene changes through the loading scene, on a stepped clock of 1/60 s frames (one 0.01 s wait
// a frame): the bar, the redirects, the advert choice, the map pass and the direct changes.
#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "game/inter_scene/Loader_settings.h"
#include "flow_env.h"

namespace {

using flow_test::FlowTest;
using rh::Scene_manager;
using rh::Scene_names;

TEST_F(FlowTest, BarCurveAndHandOver) {
  open(Scene_names::Stantion_menu);
  ASSERT_FALSE(prefs->has("Save"));
  Scene_manager::load_scene(Scene_names::scene_map);
  EXPECT_EQ(td().scene, "Map");
  EXPECT_FALSE(td().isDefault);
  EXPECT_EQ(dm().Player.scene, "Map");
  EXPECT_TRUE(prefs->has("Save"));  // saved on the way
  EXPECT_TRUE(prefs->has("Save2"));

  world->step(1.0 / 60);
  ASSERT_EQ(active(), "loader");
  std::vector<float> values;  // the bar after every frame, while the loading scene is open
  while (active() == "loader" && values.size() < 1000) {
    world->step(1.0 / 60);
    if (eng::Slider* b = bar()) {
      values.push_back(b->value());
      // The loading picture mirrors the bar.
      auto* anim = world->find_object_of_type<rh::AnimPropertyLoadScreen>();
      ASSERT_NE(anim, nullptr);
      EXPECT_FLOAT_EQ(anim->_percentage, b->value());
    }
  }
  ASSERT_EQ(active(), "Map");
  EXPECT_EQ(Scene_manager::lastScene, "Map");
  // 300 steps of the stay, 30 frames of the full bar (0.5 s), the scene comes in at the end.
  ASSERT_GE(values.size(), 330u);
  ASSERT_LE(values.size(), 333u);
  for (int i = 0; i <= 30; ++i) EXPECT_FLOAT_EQ(values[i], 0.0f) << "frame " << i;  // below its lower end
  EXPECT_NEAR(values[150], 1.5f / 3 - 0.1f, 1e-4);  // values[k]: after k waits
  // The 300th wait ends the stay at 0.9; the load is ready, so the same frame shows the full bar.
  EXPECT_NEAR(values[299], 2.99f / 3 - 0.1f, 1e-4);
  EXPECT_FLOAT_EQ(values[300], 1.0f);
  int full = 0;
  for (float v : values) full += v == 1.0f;
  EXPECT_NEAR(full, 30, 1);
  for (size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]);
}

TEST_F(FlowTest, LoadingStaysAtLeastMinTimeSteps) {
  open(Scene_names::Stantion_menu);
  Scene_manager::load_scene(Scene_names::scene_map);
  world->step(1.0 / 60);
  loader()->MinTime = 0.5f;  // before its first update
  int frames_run = finish_loading();
  EXPECT_NEAR(frames_run, 50 + 30, 3);
  EXPECT_EQ(active(), "Map");
}

TEST_F(FlowTest, NoLoadingSceneTouchesNothingElse) {
  open(Scene_names::Stantion_menu);
  const std::string scene_before = td().scene;
  Scene_manager::load_scene(Scene_names::scene_map, false, true);
  frames(1);
  EXPECT_EQ(active(), "Map");
  EXPECT_EQ(td().scene, scene_before);
  EXPECT_TRUE(td().isDefault);
  EXPECT_NE(dm().Player.scene, "Map");
  EXPECT_FALSE(prefs->has("Save"));
  EXPECT_TRUE(Scene_manager::lastScene.empty());

  // A name that is no scene opens the garage.
  eng::LogCapture logs;
  Scene_manager::load_scene("Nowhere", true, true);
  frames(1);
  EXPECT_EQ(active(), "Menu");
}

TEST_F(FlowTest, ReloadSceneGoesThroughTheLoaderWithoutSaving) {
  open(Scene_names::scene_map);
  EXPECT_EQ(Scene_manager::getSceneName(), "Map");
  Scene_manager::ReloadScene();
  EXPECT_EQ(td().scene, "Map");
  finish_loading();
  EXPECT_EQ(active(), "Map");
  EXPECT_EQ(Scene_manager::lastScene, "Map");
  EXPECT_FALSE(prefs->has("Save"));
  EXPECT_TRUE(Scene_manager::hasSceneCargoLoad());
}

TEST_F(FlowTest, TwoSceneChangesInOneFrame) {
  // A double click: two changes asked for in the same frame open the loading scene twice at the
  // end of that frame. The settings object of the first one (a duplicate of the kept one) goes
  // with its scene; the second loading scene carries on to the last target.
  open(Scene_names::Stantion_menu);
  Scene_manager::load_scene(Scene_names::scene_map, true);
  finish_loading();
  ASSERT_EQ(active(), "Map");
  Scene_manager::ReloadScene();
  Scene_manager::load_scene(Scene_names::Stantion_menu, true);
  finish_loading();
  EXPECT_EQ(active(), "Menu");
  EXPECT_EQ(Scene_manager::lastScene, "Menu");
  EXPECT_EQ(world->find_objects_of_type<rh::Loader_settings>().size(), 1u);
}

TEST_F(FlowTest, ReloadWhileLoadingKeepsTheTarget) {
  // A reload asked for while the loading scene is the open one (an answer that comes late)
  // reloads the scene being loaded, never the loading scene itself.
  open(Scene_names::Stantion_menu);
  Scene_manager::load_scene(Scene_names::scene_map, true);
  frames(3);
  ASSERT_EQ(active(), "loader");
  Scene_manager::ReloadScene();
  EXPECT_EQ(td().scene, "Map");
  finish_loading();
  EXPECT_EQ(active(), "Map");
}

TEST_F(FlowTest, Redirects) {
  struct Case {
    std::string target;
    size_t stations;
    std::string lands;
    const char* log;
  } cases[] = {
      {"Gameplay", 0, "Map", "не больше одной станции"},  // an absent mission: no stations
      {"Gameplay", 1, "Map", "не больше одной станции"},
      {"Gameplay", 2, "Gameplay", nullptr},
      {"Cargo_manipulator", 0, "Cargo_manipulator", nullptr},
      {"", 0, "Menu", nullptr},
      {"Nowhere", 0, "Menu", "НЕТ СЦЕНЫ В БИЛДЕ"},
      {"loader", 0, "Menu", "загрузка не может открыть саму себя"},  // would load itself for ever
  };
  open(Scene_names::Stantion_menu);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target + " with " + std::to_string(c.stations) + " stations");
    eng::LogCapture logs;
    td().Mission_Data = mission(c.stations);
    Scene_manager::load_scene(c.target, true);
    finish_loading();
    EXPECT_EQ(active(), c.lands);
    EXPECT_EQ(Scene_manager::lastScene, c.lands);
    if (c.log) {
      EXPECT_TRUE(logs.contains(c.log));
    }
  }
}

TEST_F(FlowTest, MissingHandOffRecordGoesToTheGarage) {
  // A loading scene made without its keeper, while no record lives.
  world->register_scene("bare_loader", [](eng::Scene& s) {
    auto* l = s.create_object("Loader")->add_component<rh::Loader>();
    l->slider = s.create_object("Bar")->add_component<eng::Slider>();
  });
  eng::LogCapture logs;
  world->load_scene("bare_loader");
  for (int i = 0; i < 400 && active() != "Menu"; ++i) world->step(1.0 / 60);
  EXPECT_EQ(active(), "Menu");
  EXPECT_TRUE(logs.contains("обьект Transfer data не найден!"));
}

TEST_F(FlowTest, AdvertChoice) {
  struct Case {
    int tutorial_done;
    std::string from, to;
    size_t stations;
    bool restart, completed;
    std::vector<std::string> adverts;
    bool restart_after, completed_after;
  } cases[] = {
      {0, "Map", "Gameplay", 2, false, false, {}, false, false},  // in the tutorial: none
      {1, "Map", "Gameplay", 2, false, false, {"start_mission"}, false, false},
      {1, "Map", "Cargo_manipulator", 0, false, false, {"start_mission"}, false, false},
      {1, "Map", "Gameplay", 1, false, false, {}, false, false},  // redirected to the map
      {1, "Gameplay", "Gameplay", 2, false, false, {}, false, false},
      {1, "Gameplay", "Gameplay", 2, true, false, {"restart_mission"}, false, false},
      {1, "Gameplay", "Cargo_manipulator", 0, true, true, {"restart_mission"}, false, true},
      {1, "Gameplay", "Map", 0, false, true, {"buttons_finish"}, false, false},
      {1, "Gameplay", "Menu", 0, true, true, {"buttons_finish"}, true, false},
      {1, "Gameplay", "Map", 0, false, false, {}, false, false},
      {0, "Gameplay", "Map", 0, true, true, {}, true, true},  // flags wait for their advert
      {1, "Menu", "Map", 0, false, true, {}, false, true},
      {1, "", "Gameplay", 2, false, false, {}, false, false},  // nothing activated yet
  };
  open(Scene_names::Stantion_menu);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from + " -> " + c.to + " tutorial_done " + std::to_string(c.tutorial_done));
    prefs->set_int("tutorial_done", c.tutorial_done);
    adverts.clear();
    Scene_manager::lastScene = c.from;
    td().Mission_Data = mission(c.stations);
    td().setMissionRestart(c.restart);
    td().setMissionComplited(c.completed);
    Scene_manager::load_scene(c.to, true);
    frames(2);  // the loader has started
    EXPECT_EQ(adverts, c.adverts);
    EXPECT_EQ(td().isMissionRestart(), c.restart_after);
    EXPECT_EQ(td().isMissionComplited(), c.completed_after);
    finish_loading();
  }
}

TEST_F(FlowTest, MapPassRunsOnlyWhenTheMapProvidesIt) {
  struct Case {
    bool provided;
    int employer;
    bool has_picture;
    int memory;
    bool runs;
  } cases[] = {
      {false, 3, false, 4096, false},  // no map able to rebuild the picture yet: skipped
      {true, 3, false, 4096, true},
      {true, -1, false, 4096, false},  // no add-on mission
      {true, 3, true, 4096, false},    // the picture is there
      {true, 3, false, 512, false},    // too little memory
  };
  open(Scene_names::Stantion_menu);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "provided " << c.provided << " employer " << c.employer << " picture "
                                      << c.has_picture << " memory " << c.memory);
    int calls = 0;
    bool map_was_open = false;
    rh::Loader::MapPass = nullptr;
    if (c.provided)
      rh::Loader::MapPass = [&](eng::Scene& map, rh::TransferData& record) {
        ++calls;
        map_was_open = map.name() == "Map" && world->active_scene_name() == "loader";
        record.ScreenshotPath = eng::AssetRef{"route.png", 0};
      };
    memory_mb = c.memory;
    td().Mission_Data = mission(2);
    td().AddMission_Data.employer = c.employer;
    td().ScreenshotPath = c.has_picture ? eng::AssetRef{"old.png", 0} : eng::AssetRef{};
    Scene_manager::load_scene("Gameplay", true);
    finish_loading();
    EXPECT_EQ(active(), "Gameplay");
    EXPECT_EQ(calls, c.runs ? 1 : 0);
    if (c.runs) {
      EXPECT_TRUE(map_was_open);
      EXPECT_EQ(world->scene_by_name("Map"), nullptr);  // unloaded again
      EXPECT_EQ(td().ScreenshotPath.path, "route.png");
    }
  }
}

}  // namespace
