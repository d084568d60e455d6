#pragma once
// A game state environment for the save, hand-off and keeper tests: a temporary data folder with
// its own stored settings, cloud folder and analytics recorder, a small content pack, and scene
// helpers that build the long-lived objects the way scene builders do.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/localization/localization.h"
#include "engine/platform/device_info.h"
#include "engine/services/analytics.h"
#include "engine/services/games_service.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Data_manager/Game_clock.h"
#include "game/GPGS/GPGSManager.h"
#include "game/UiKitHooks.h"
#include "game/content/ContentPack.h"
#include "game/inter_scene/TD_cheker.h"
#include "game/inter_scene/TransferData.h"

namespace state_test {

namespace fs = std::filesystem;

inline void pump(int frames = 6) {
  for (int i = 0; i < frames; ++i) eng::main_thread().drain();
}

// Three locomotives with three levels of every part, two car kinds, three cargos, two
// employers, seven regions, six stations.
inline rh::ContentPack make_pack() {
  rh::ContentPack p;
  p.Player.silver = 100;
  p.Player.gold = 5;
  p.Player.blueprint = 2;
  p.Table.maxStantionProgress = 100;
  p.Table.maxRegionProgress = 100;
  for (int i = 0; i < 3; ++i) {
    rh::Train_data_sm t;
    t.id_data = i;
    t.sorting_id = 10 - i;  // garage order: 2, 1, 0
    t.engine.resize(3);
    t.wheels.resize(3);
    t.filter.resize(3);
    t.water.resize(3);
    t.sand.resize(3);
    t.fuel.resize(3);
    t.isOpen = i == 0;
    p.Trains.push_back(t);
  }
  p.TrainCars.resize(2);
  p.Cargos.resize(3);
  for (int i = 0; i < 2; ++i) {
    rh::Employer_data_sm e;
    e.id = i;
    p.Employers.push_back(e);
  }
  for (int i = 0; i < 7; ++i) {
    rh::Region_data_sm r;
    r.id = i;
    r.NameRegion = "Регион " + std::to_string(i);
    r.isActive = i == 0 || i == 1;
    p.Regions.push_back(r);
  }
  for (int i = 0; i < 6; ++i) {
    rh::Stantion_data_sm s;
    s.id_data = i;
    s.name = "Станция " + std::to_string(i);
    s.region = i / 3;
    p.Stantions.push_back(s);
  }
  return p;
}

// A scene as its builder makes it: optionally a hand-off record and a game state, and a keeper.
struct SceneParts {
  bool transfer = true;
  bool data = true;
  bool keeper = true;
};

class StateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("railhaul-state-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    open_prefs();
    eng::install_analytics(&analytics);
    eng::install_localization(&loc);
    service = std::make_unique<eng::FolderGamesService>(dir / "cloud");
    eng::install_games_service(service.get());
    rh::GPGSManager::ResetForTests();
    eng::device::Overrides o;
    o.model = "Test Phone";
    eng::device::set_overrides(o);
    pack = make_pack();
    rh::ContentPack::install(&pack);
    rh::UiKitHooks::reset();
  }
  void TearDown() override {
    pump();
    world.reset();
    rh::Data_manager::Instance = nullptr;
    rh::TransferData::Instance = nullptr;
    rh::TD_cheker::Instance = nullptr;
    rh::ContentPack::install(nullptr);
    rh::UiKitHooks::reset();
    rh::GPGSManager::ResetForTests();
    eng::install_games_service(nullptr);
    eng::device::set_overrides({});
    eng::install_localization(nullptr);
    eng::install_analytics(nullptr);
    rh::install_game_clock(nullptr);
    eng::install_prefs(nullptr);
    prefs.reset();
    fs::remove_all(dir);
  }

  fs::path prefs_path() const { return dir / "prefs.json"; }
  // A fresh store read from disk, as a new run of the game would.
  void open_prefs() {
    eng::install_prefs(nullptr);
    prefs = std::make_unique<eng::Prefs>(prefs_path());
    eng::install_prefs(prefs.get());
  }

  // A new run of the game: a new world and settings read back from disk.
  void restart() {
    pump();
    world.reset();
    rh::Data_manager::Instance = nullptr;
    rh::TransferData::Instance = nullptr;
    rh::TD_cheker::Instance = nullptr;
    rh::install_game_clock(nullptr);
    rh::GPGSManager::ResetForTests();
    open_prefs();
  }

  void register_scene(const std::string& name, SceneParts parts = SceneParts()) {
    if (!world) world = std::make_unique<eng::World>();
    world->register_scene(name, [parts](eng::Scene& s) {
      if (parts.transfer) s.create_object("TransferData")->add_component<rh::TransferData>();
      if (parts.data) s.create_object("Data_manager")->add_component<rh::Data_manager>();
      if (parts.keeper) s.create_object("TD_cheker")->add_component<rh::TD_cheker>();
    });
  }
  // Opens `name` and runs a frame.
  void open(const std::string& name, SceneParts parts = SceneParts()) {
    register_scene(name, parts);
    world->load_scene(name);
    world->step(1.0 / 60);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world->step(1.0 / 60);
    pump();
  }

  rh::Data_manager& dm() { return *rh::Data_manager::Instance; }
  rh::TransferData& td() { return *rh::TransferData::Instance; }

  fs::path dir;
  std::unique_ptr<eng::Prefs> prefs;
  eng::AnalyticsRecorder analytics;
  eng::Localization loc;
  std::unique_ptr<eng::FolderGamesService> service;
  rh::ContentPack pack;
  std::unique_ptr<eng::World> world;
};

}  // namespace state_test
