#pragma once
// The game state environment with the real loading scene: target scenes are bare stages with a
// keeper (as the placeholder scenes have), the full-screen advert requests are recorded, and
// the device reports plenty of memory.
#include <string>
#include <vector>

#include "game/inter_scene/Loader.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/scenes/Scenes.h"
#include "tests/state/state_env.h"

namespace flow_test {

class FlowTest : public state_test::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    world = std::make_unique<eng::World>();
    world->register_scene(rh::Scene_names::scene_loading, rh::scenes::build_loader);
    for (const std::string& name : {rh::Scene_names::Stantion_menu, rh::Scene_names::scene_map,
                                    rh::Scene_names::scene_gameplay, rh::Scene_names::Cargo_manipulator})
      register_scene(name);
    rh::Scene_manager::lastScene.clear();
    rh::Loader::services().reset();
    rh::Loader::services().ShowInterstitial = [this](const std::string& p) { adverts.push_back(p); };
    rh::Loader::services().MemoryMB = [this] { return memory_mb; };
    rh::Loader::MapPass = nullptr;
  }
  void TearDown() override {
    rh::Loader::services().reset();
    rh::Loader::MapPass = nullptr;
    rh::Scene_manager::lastScene.clear();
    StateTest::TearDown();
  }

  std::string active() const { return world->active_scene_name(); }
  rh::Loader* loader() const { return world->find_object_of_type<rh::Loader>(); }
  eng::Slider* bar() const {
    auto* l = loader();
    return l ? l->slider.get() : nullptr;
  }
  // Frames until the loading scene has handed over (at most `limit`); returns the frames run.
  int finish_loading(int limit = 2000) {
    int n = 0;
    while (n < limit && (active() == rh::Scene_names::scene_loading || n == 0)) {
      world->step(1.0 / 60);
      ++n;
    }
    frames(2);
    return n;
  }
  // A mission whose route has `stations` stations.
  static rh::Mission_data_sm mission(size_t stations) {
    rh::Mission_data_sm m;
    for (size_t i = 0; i < stations; ++i) m.path.push_back(eng::AssetRef{"stations/s" + std::to_string(i), 0});
    return m;
  }

  std::vector<std::string> adverts;
  int memory_mb = 4096;
};

}  // namespace flow_test
