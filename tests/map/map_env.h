/*
 * Builds the same small map twice over, once as content records and once as scene objects, so that
 * game code sees matching data from both sides. SetUp installs the global services and hooks,
 * build() writes the records, makes a fresh world and wires the components together, and init()
 * runs the game's own start-up on the result. A test may change records or components between
 * build() and init(). The global pointers and hooks outlive a test, so TearDown clears them.
 */
#pragma once
// A small region map built in code: stations (positions, links, regions), the game state with
// their records, a hand-off record, the map controller, the route finder and the mission board
// without its screens. Amounts in the tests are worked out by hand on these maps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/localization/localization.h"
#include "engine/platform/device_info.h"
#include "engine/services/analytics.h"
#include "game/Data_manager/Data_manager.h"
#include "game/content/ContentPack.h"
#include "game/inter_scene/TransferData.h"
#include "game/map/Map_path_finder.h"
#include "game/map/Stantion.h"
#include "game/map/Stantion_manager.h"
#include "game/map/UI/Mission_list.h"

namespace map_test {

namespace fs = std::filesystem;

// A station's place in the list is its id, and links hold such places, so 0 with links {1} points
// at the second entry. A link works one way: a two-way road has to be listed by both stations. The
// region must be below the region count given to build(), and records() makes employers 0 to 3
// only.
struct StationSpec {
  float x, y;
  int region;
  std::vector<int> links;
  std::vector<int32_t> exports{};
  std::vector<int32_t> imports{};
  int employer = 0;
};

// After SetUp the world is empty and dm, td, sm and board are null. A test calls build() first, or
// fills the pack and registers scenes of its own.
class MapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests running in parallel out of each other's prefs
    // file.
    dir = fs::temp_directory_path() / ("railhaul-map-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    prefs = std::make_unique<eng::Prefs>(dir / "prefs.json");
    eng::install_prefs(prefs.get());
    prefs->set_int("tutorial_done", 1);
    eng::install_analytics(&analytics);
    eng::install_localization(&loc);
    // A fixed seed makes the random draws repeat from run to run; tests that depend on particular
    // draws seed again after build().
    eng::random().seed(7);
    world = std::make_unique<eng::World>();
    // A scene change is only noted in `loaded`, so a test can check that one was asked for, or
    // that none was.
    rh::Stantion_manager::LoadScene = [this](const std::string& s) { loaded.push_back(s); };
    // The hook reads `memory` at each call, so a test can change the figure at any time.
    rh::Mission_list::MemoryMB = [this] { return memory; };
  }
  void TearDown() override {
    // The world goes first, while the services are still installed for its components. The
    // Instance pointers lead to components of that world, so they are cleared right after.
    world.reset();
    rh::Data_manager::Instance = nullptr;
    rh::TransferData::Instance = nullptr;
    rh::Stantion_manager::LoadScene = nullptr;
    rh::Mission_list::MemoryMB = nullptr;
    rh::ContentPack::install(nullptr);
    eng::install_localization(nullptr);
    eng::install_analytics(nullptr);
    // Uninstalled before the object is destroyed, so the global pointer never leads to a dead
    // Prefs.
    eng::install_prefs(nullptr);
    prefs.reset();
    fs::remove_all(dir);
  }

  // The records: one cargo kind of weight 1 per car share (C = 3, K = 1.5), one employer per
  // station's `employer`, a locomotive with weight limits 9 / 13.5 (1 to 3 cars).
  void records(const std::vector<StationSpec>& specs, int regions, std::vector<bool> open = {}) {
    // Some tests call build() several times; without a fresh pack the records would pile up and
    // ids would no longer match their places.
    pack = rh::ContentPack{};
    pack.Table.MaxWeightCargoInOneCar = 3;
    pack.Table.WeightOneCar = 1.5f;
    pack.Table.CargoCostSilver = 100;
    pack.Table.CargoCostGold = 10;
    pack.Table.CargoCostRep = 20;
    pack.Table.CountBlueprintForKM = 1;
    pack.Table.maxStantionProgress = 100;
    pack.Table.maxRegionProgress = 30;
    pack.Table.maxReputation = 1000;
    pack.Table.minMaxKReputation = {1, 1};
    pack.Table.minMaxRegionalSilver = {1, 2};
    pack.Table.minMaxRegionalGold = {1, 2};
    pack.Table.StantionProgressForOneCar = 5;
    pack.Table.k1 = 10;
    pack.Table.k2 = 4;
    for (int i = 0; i < 3; ++i) {
      rh::Cargo_data_sm c;
      c.id = i;
      c.weight = 1;
      c.k_silver = 1;
      c.k_gold = 1;
      c.k_reputation = 1;
      pack.Cargos.push_back(c);
    }
    for (int i = 0; i < 4; ++i) {
      rh::Employer_data_sm e;
      e.id = i;
      // Each text is unique, such as c1_3 for employer 1, because a test checks that no two
      // missions share a description.
      for (int k = 0; k < 12; ++k) {
        e.commerce_inRegion_texts.push_back("c" + std::to_string(i) + "_" + std::to_string(k));
        e.NonCommerce_inRegion_texts.push_back("n" + std::to_string(i) + "_" + std::to_string(k));
        e.commerce_OutRegion_texts.push_back("co" + std::to_string(i) + "_" + std::to_string(k));
        e.NonCommerce_OutRegion_texts.push_back("no" + std::to_string(i) + "_" + std::to_string(k));
      }
      e.addMission_texts = {"add"};
      pack.Employers.push_back(e);
    }
    rh::Train_data_sm t;
    t.id_data = 0;
    t.engine.resize(1);
    t.wheels.resize(1);
    t.filter.resize(1);
    t.water.resize(1);
    t.sand.resize(1);
    t.fuel.resize(1);
    rh::Weight_data_sm w;
    // The 4.5 is one full car: 3 of cargo plus 1.5 for the car itself.
    w.normal_weight = 9;  // lo = 9 / 4.5 × 0.5 = 1
    w.max_weight = 13.5f; // hi = 3
    t.Weight = {w, w};
    t.isOpen = true;
    pack.Trains.push_back(t);
    for (int r = 0; r < regions; ++r) {
      rh::Region_data_sm rr;
      rr.id = r;
      rr.type = rh::Region_type(r % 8);
      // An empty list opens every region; otherwise it needs one flag for each region.
      rr.isActive = open.empty() ? true : bool(open[size_t(r)]);
      pack.Regions.push_back(rr);
    }
    for (size_t i = 0; i < specs.size(); ++i) {
      rh::Stantion_data_sm s;
      s.id_data = int32_t(i);
      s.id = "st_" + std::to_string(i);
      s.name = "S" + std::to_string(i);
      s.region = specs[i].region;
      s.employer = specs[i].employer;
      s.id_cargo_export = specs[i].exports;
      s.id_cargo_import = specs[i].imports;
      s.map_position = {specs[i].x, specs[i].y};
      for (int l : specs[i].links) s.stantion_connected.push_back(l);
      pack.Stantions.push_back(s);
    }
    // Must come before build() adds the Data_manager, whose records the tests edit straight after
    // build().
    rh::ContentPack::install(&pack);
  }

  // The scene: regions, stations, the game state, the hand-off record and the controllers.
  void build(const std::vector<StationSpec>& specs, int regions, std::vector<bool> open = {}) {
    records(specs, regions, open);
    // Destroys the old world before the new one is made, so two never exist together. Pointers a
    // test kept from an earlier build() are dead from here on.
    world.reset();
    world = std::make_unique<eng::World>();
    dm = world->create_object("Data_manager")->add_component<rh::Data_manager>();
    rh::Data_manager::Instance = dm;
    dm->Player.safeGold = 2000;
    dm->Player.safeSilver = 100;
    td = world->create_object("TransferData")->add_component<rh::TransferData>();
    rh::TransferData::Instance = td;
    regionsOf.clear();
    stations.clear();
    for (int r = 0; r < regions; ++r) {
      auto* reg = world->create_object("Region_" + std::to_string(r))->add_component<rh::Region>();
      reg->id_data = r;
      reg->isActive = open.empty() ? true : bool(open[size_t(r)]);  // the scene's value until start-up
      regionsOf.push_back(reg);
    }
    for (size_t i = 0; i < specs.size(); ++i) {
      eng::GameObject* o = world->create_object("Stantion_" + std::to_string(i));
      o->set_position({specs[i].x, specs[i].y, 0});
      auto* st = o->add_component<rh::Stantion>();
      st->refreshPosition();
      st->id = "st_" + std::to_string(i);
      st->id_data = int32_t(i);
      st->NameStantion = "S" + std::to_string(i);
      rh::Region* reg = regionsOf[size_t(specs[i].region)];
      st->region = reg;
      st->region_Type = reg;
      reg->stantions.emplace_back(st);
      stations.push_back(st);
    }
    // Links need a second pass, since a station may point to one with a higher number that did not
    // exist yet in the first.
    for (size_t i = 0; i < specs.size(); ++i)
      for (int l : specs[i].links) stations[i]->stantion_connected.emplace_back(stations[size_t(l)]);
    finder = world->create_object("Map_path_finder")->add_component<rh::Map_path_finder>();
    sm = world->create_object("Stantion_manager")->add_component<rh::Stantion_manager>();
    sm->path_finder = finder;
    for (auto* s : stations) sm->Stantions.emplace_back(s);
    // An empty station list is allowed and leaves the current station unset.
    if (!stations.empty()) sm->current_stantion = stations[0];
    board = world->create_object("Mission_list")->add_component<rh::Mission_list>();
    board->sm = sm;
    board->Map_Path = finder;
    board->maxJumpStart = 2;
    board->maxJumpEnd = 3;
    sm->Mission_List = board;
    // What start-up gives them, for tests that call the parts directly.
    sm->data = dm;
    sm->TD = td;
    board->data = dm;
    board->transferData = td;
  }

  void init() { sm->Init(*dm); }

  fs::path dir;
  std::unique_ptr<eng::Prefs> prefs;
  eng::AnalyticsRecorder analytics;
  eng::Localization loc;
  std::unique_ptr<eng::World> world;
  rh::ContentPack pack;
  // The world owns the components behind these raw pointers; they hold until the next build() or
  // TearDown.
  rh::Data_manager* dm = nullptr;
  rh::TransferData* td = nullptr;
  std::vector<rh::Region*> regionsOf;
  std::vector<rh::Stantion*> stations;
  rh::Map_path_finder* finder = nullptr;
  rh::Stantion_manager* sm = nullptr;
  rh::Mission_list* board = nullptr;
  std::vector<std::string> loaded;
  int memory = 4096;
};

// Station ids of a route.
inline std::vector<int> ids(const std::vector<rh::Stantion*>& route) {
  std::vector<int> out;
  for (auto* s : route) out.push_back(s->id_data);
  return out;
}

}  // namespace map_test
