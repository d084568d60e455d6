// Every garage slide of the shipped table points at objects the garage, built headless by its
// own builder, really has: a renamed button fails here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/systems.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/localization/localization.h"
#include "engine/ui/selectable.h"
#include "game/Tutorial/Tutorial_table.h"
#include "game/content/ContentCheck.h"
#include "game/content/ContentPack.h"
#include "game/scenes/Scenes.h"

namespace {

TEST(SlideTargets, GarageSlidesPointAtTheGaragesObjects) {
  eng::Prefs prefs;
  eng::install_prefs(&prefs);
  prefs.set_int("cons", 1);
  prefs.set_int("tutorial_done", 1);  // the scene as it is, without slides
  eng::Localization loc;
  loc.load_directory(eng::paths::content_dir() / "localization");
  loc.set_language_code("en", false);
  eng::install_localization(&loc);
  rh::ContentPack pack;
  std::vector<std::string> problems;
  ASSERT_TRUE(rh::ContentPack::read(eng::paths::content_dir() / "content", pack, problems));
  rh::ContentPack::install(&pack);
  rh::Tutorial_table table;
  std::vector<rh::ContentProblem> table_problems;
  ASSERT_TRUE(rh::read_tutorial_table(eng::paths::content_dir(), table, table_problems));
  {
    eng::World world;
    eng::SystemsOptions o;
    o.headless_video = true;
    eng::Systems systems(world, o);
    world.register_scene("Menu", rh::scenes::build_Menu);
    world.load_scene("Menu");
    for (int i = 0; i < 5; ++i) world.step(1.0 / 60);
    for (const rh::Tutorial_slide_row& r : table.slides) {
      if (r.scene != "Menu") continue;
      // The slides walk the player through the garage: a slide's targets are looked for once
      // the slides before it were completed (the workshop's rows show when its page is open).
      for (const char* before : {"Go_Workshop"})
        if (r.id > 32)
          if (eng::GameObject* g = world.find(before))
            if (auto* b = g->get_component<eng::Button>()) b->press();
      world.step(1.0 / 60);
      std::vector<std::string> names = r.complete;
      for (const std::string& n : {r.arrow, r.dim, r.value_of}) names.push_back(n);
      for (const std::string& n : names) {
        if (n.empty() || n == "Tutorial_Next") continue;
        EXPECT_NE(world.find(n), nullptr) << "slide " << r.id << " names \"" << n << "\"";
      }
    }
  }
  rh::ContentPack::install(nullptr);
  eng::install_localization(nullptr);
  eng::install_prefs(nullptr);
}

}  // namespace
