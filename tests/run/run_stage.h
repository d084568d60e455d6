/*
 * Sets up one run without the game's own menus: it installs the process-wide services, loads a
 * single scene holding the managers and either kind of line, and fills in what the run reads.
 * Construction stops short of the train, so a test first edits `td`, `dm`, `manager` or `store`
 * and then calls build(). Destruction takes down the world and clears the globals, which lets
 * stages follow one another in the same process but not overlap.
 */
#pragma once
// The run's stage for tests: the pack's content, a game state and the train's manager, on the
// test line or (`generated`) on the line the generator lays for a route. build() assembles the
// locomotive the hand-off record names.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "game/Cargo_loading/Cargo_save_trigger.h"
#include "game/Data_manager/Data_manager.h"
#include "game/content/ContentPack.h"
#include "engine/services/analytics.h"
#include "game/gameplay/Fog_stantion.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/gameplay/Generator_random_location/Chunk_view.h"
#include "game/gameplay/Generator_random_location/Random_location_generator.h"
#include "game/gameplay/Generator_random_location/Route_fixture.h"
#include "game/gameplay/Generator_random_location/Track_content.h"
#include "game/gameplay/Map_track_slider.h"
#include "game/gameplay/Test_line.h"
#include "game/gameplay/Train/TrainCar_controller.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/Train/Train_manager.h"
#include "game/gameplay/UI/Cab_train.h"
#include "game/gameplay/UI/SpeedLimiter.h"
#include "game/gameplay/UI/Stantion_ui.h"
#include "game/gameplay/Wather/Wather_controller.h"
#include "game/inter_scene/TransferData.h"

namespace {

const std::filesystem::path kData = std::filesystem::path(RAILHAUL_SOURCE_DIR) / "data";

// The globals are given the addresses of `store`, `pack`, `track` and `events`, so the stage has
// to stay in place and outlive whatever uses them.
struct RunStage {
  eng::Prefs store;
  rh::ContentPack pack;
  std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
  rh::Data_manager* dm = nullptr;
  rh::TransferData* td = nullptr;
  rh::Train_manager* manager = nullptr;
  // One of `line` and `generator` is set by the scene's builder, the other stays null.
  rh::Test_line* line = nullptr;
  rh::Random_location_generator* generator = nullptr;
  rh::Track_content track;
  eng::AnalyticsRecorder events;

  // On the test line, or (`generated`) on the line the generator lays for the pack's route
  // st_4 -> st_10 -> st_12 -> st_13.
  explicit RunStage(bool generated = false) {
    eng::install_prefs(&store);
    eng::install_analytics(&events);
    // Runs count as past the tutorial by default; a test of the tutorial sets this back to 0
    // before build().
    store.set_int("tutorial_done", 1);
    eng::paths::set_content_dir(kData);
    std::vector<std::string> problems;
    // EXPECT rather than ASSERT, since ASSERT returns from the function and a constructor cannot
    // use it; after a failed read the setup goes on.
    EXPECT_TRUE(rh::ContentPack::read(kData / "content", pack, problems));
    rh::ContentPack::install(&pack);
    world->register_scene("run", [this, generated](eng::Scene& s) {
      td = s.create_object("TransferData")->add_component<rh::TransferData>();
      dm = s.create_object("Data_manager")->add_component<rh::Data_manager>();
      if (generated) {
        eng::GameObject* logic = s.create_object("Random_location_generator");
        logic->add_component<rh::Fog_stantion>();
        logic->add_component<rh::Wather_controller>();
        logic->add_component<rh::SpeedLimiter>();
        logic->add_component<rh::Map_track_slider>();
        logic->add_component<rh::Stantion_ui>();
        generator = logic->add_component<rh::Random_location_generator>();
      } else {
        line = s.create_object("Test_line")->add_component<rh::Test_line>();
      }
      manager = s.create_object("Train_manager")->add_component<rh::Train_manager>();
    });
    world->load_scene("run");
    world->step(1.0 / 60);
    rh::TransferData::Instance = td;
    rh::Data_manager::Instance = dm;
    rh::Gameplay_settings settings;
    std::vector<rh::ContentProblem> pr;
    EXPECT_TRUE(rh::read_gameplay_settings(kData / "scenes/gameplay.json", settings, pr));
    if (line) line->build(settings.test_line);
    if (generated) {
      EXPECT_TRUE(rh::Track_content::read(kData / "track", track, pr));
      rh::Track_content::install(&track);
      td->generator_settings = rh::make_route_settings(pack.Stantions, pack.Regions, {4, 10, 12, 13}, false);
    }
    // Row order matters: a cargo without a row of its own takes row 0, so cargo 1 at weight 0.75
    // then gives 3 / 0.75 = 4 pieces.
    for (const auto& r : settings.FullCarsCargo) manager->FullCarsCargo.push_back({r.name, r.id_data_cargo, r.id_data_car, r.pieces});
  }
  ~RunStage() {
    // The world goes first, while the pack, prefs and analytics are still installed for its
    // objects; left to the member's destructor, it would go after they were cleared.
    world.reset();
    rh::TransferData::Instance = nullptr;
    rh::Data_manager::Instance = nullptr;
    rh::set_cab_locomotive(nullptr);
    rh::ContentPack::install(nullptr);
    rh::Track_content::install(nullptr);
    eng::install_analytics(nullptr);
    eng::install_prefs(nullptr);
  }
  // Null when the hand-off record names an unknown locomotive. The pointer is not the caller's to
  // delete.
  rh::Train_controller* build() {
    manager->Init(dm);
    return manager->Current_train.get();
  }
};

}  // namespace
