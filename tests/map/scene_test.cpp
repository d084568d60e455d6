// The real "Map" scene built from the shipped content: opened beside the loading scene for the
// route picture it shows nothing, and the loader's pass remakes the picture from the record.
#include "engine/app/systems.h"
#include "engine/core/paths.h"
#include "engine/render/camera.h"
#include "engine/render/memory_picture.h"
#include "engine/ui/canvas.h"
#include "game/inter_scene/Loader.h"
#include "game/inter_scene/Scene_names.h"
#include "game/map/Camera_controller.h"
#include "game/map/Map_scene_values.h"
#include "game/scenes/Scenes.h"
#include "map_env.h"

namespace {

using map_test::MapTest;

TEST_F(MapTest, LoaderPassKeepsTheMapOutOfSightAndRemakesThePicture) {
  const map_test::fs::path data = map_test::fs::path(RAILHAUL_SOURCE_DIR) / "data";
  std::vector<std::string> problems;
  ASSERT_TRUE(rh::ContentPack::read(data / "content", pack, problems));
  rh::ContentPack::install(&pack);
  std::vector<rh::ContentProblem> mp;
  ASSERT_TRUE(rh::Map_scene_values::load(data, mp));
  eng::SystemsOptions o;
  o.headless_video = true;
  auto systems = std::make_unique<eng::Systems>(*world, o);
  rh::Loader::MapPass = nullptr;
  world->register_scene(rh::Scene_names::scene_loading, [](eng::Scene&) {});
  world->register_scene(rh::Scene_names::scene_map, rh::scenes::build_Map);
  world->load_scene(rh::Scene_names::scene_loading);
  world->step(1.0 / 60);
  ASSERT_TRUE(world->load_scene_additive(rh::Scene_names::scene_map));
  world->step(1.0 / 60);
  eng::Scene* map = world->scene_by_name(rh::Scene_names::scene_map);
  ASSERT_NE(map, nullptr);
  // Nothing of the map draws over the loading screen.
  int cameras = 0;
  for (eng::Camera* c : world->find_objects_of_type<eng::Camera>(true)) {
    if (c->game_object().scene() != map) continue;
    ++cameras;
    EXPECT_FALSE(c->enabled()) << c->game_object().name();
  }
  EXPECT_EQ(cameras, 2);
  for (eng::Canvas* c : world->find_objects_of_type<eng::Canvas>(true)) {
    if (c->game_object().scene() == map) {
      EXPECT_FALSE(c->game_object().active_in_hierarchy()) << c->game_object().name();
    }
  }
  // The pass: the route from the record, its add-on leg pictured.
  ASSERT_TRUE(rh::Loader::MapPass);
  rh::TransferData* record = rh::TransferData::Instance;
  ASSERT_NE(record, nullptr);
  for (int i : {0, 1, 3}) {
    rh::Stantion_data sd;
    sd.id_data = i;
    sd.AMission = i != 0;
    record->generator_settings.Stantions.push_back(sd);
  }
  rh::Loader::MapPass(*map, *record);
  EXPECT_EQ(record->ScreenshotPath.path, rh::Camera_controller::kRoutePicture);
  const auto* pic = eng::memory_pictures().find(rh::Camera_controller::kRoutePicture);
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->surface->w, int(rh::Map_scene_values::get().pathRenderTexture.x));
  rh::Loader::MapPass = nullptr;
  systems.reset();
  eng::memory_pictures().clear();
}

}  // namespace
