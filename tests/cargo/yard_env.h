/*
 * Sets up and tears down the global state a loading scene reads. Env points the engine's and
 * game's singletons at objects it owns, or at a content pack and yard file that are read once and
 * shared by every Env. Its constructor installs the services before it creates the world and its
 * components, and its destructor drops the world first, so components still find those services
 * while they are destroyed. The singletons are process-wide, so a test keeps one Env alive at a
 * time.
 */
#pragma once
// A loading-scene test world: the shipped content pack and yard file, stored settings and
// analytics of the test's own, a game state and a hand-off record.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics2d.h"
#include "engine/services/analytics.h"
#include "game/Cargo_loading/Cargo_yard_settings.h"
#include "game/Data_manager/Data_manager.h"
#include "game/content/ContentPack.h"
#include "game/inter_scene/TransferData.h"
#include "tests/support/temp_dir.h"

namespace yard_test {

namespace fs = std::filesystem;
inline const fs::path kData = fs::path(RAILHAUL_SOURCE_DIR) / "data";

// Read at the first call and kept for the whole run, so the pointer given to install outlives each
// Env.
inline const rh::ContentPack& shipped_pack() {
  static const rh::ContentPack p = [] {
    rh::ContentPack out;
    std::vector<std::string> problems;
    rh::ContentPack::read(kData / "content", out, problems);
    return out;
  }();
  return p;
}

inline const rh::Cargo_yard_settings& shipped_yard() {
  static const rh::Cargo_yard_settings s = [] {
    rh::Cargo_yard_settings out;
    std::vector<rh::ContentProblem> problems;
    rh::read_cargo_yard_settings(kData, &shipped_pack(), out, problems);
    return out;
  }();
  return s;
}

struct Env {
  rh_test::TempDir dir{"yard"};
  std::unique_ptr<eng::Prefs> prefs;
  eng::AnalyticsRecorder analytics;
  std::unique_ptr<eng::World> world;
  rh::Data_manager* dm = nullptr;
  rh::TransferData* td = nullptr;

  Env() {
    eng::physics_layers().reset();
    prefs = std::make_unique<eng::Prefs>(dir.path / "prefs.json");
    eng::install_prefs(prefs.get());
    prefs->set_int("tutorial_done", 1);
    eng::install_analytics(&analytics);
    eng::random().seed(1);
    rh::ContentPack::install(&shipped_pack());
    rh::Cargo_yard_settings::install(&shipped_yard());
    world = std::make_unique<eng::World>();
    dm = world->create_object("Data_manager")->add_component<rh::Data_manager>();
    rh::Data_manager::Instance = dm;
    td = world->create_object("TransferData")->add_component<rh::TransferData>();
    rh::TransferData::Instance = td;
  }
  ~Env() {
    world.reset();
    rh::Data_manager::Instance = nullptr;
    rh::TransferData::Instance = nullptr;
    rh::Cargo_yard_settings::install(nullptr);
    rh::ContentPack::install(nullptr);
    eng::install_analytics(nullptr);
    eng::install_prefs(nullptr);
    eng::physics_layers().reset();
  }
  void steps(int n, double dt = 0.02) {
    for (int i = 0; i < n; ++i) world->step(dt);
  }
  // Rounds to the nearest step of 0.02 s, so a division that lands just under a whole number loses
  // no step: 1.2 s gives 60.5, cut to 60.
  void seconds(double s) { steps(int(s / 0.02 + 0.5)); }
};

}  // namespace yard_test
