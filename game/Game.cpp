/*
 * Pairs scene names with the functions that build them, registers those pairs with the world, then
 * sets up the physics layers. Three further rig scenes are added only when the build is a
 * developer one.
 */
#include "game/Game.h"

#include "engine/core/developer.h"
#include "game/gameplay/Physics_layers.h"
#include "game/inter_scene/Scene_names.h"
#include "game/scenes/Scenes.h"

namespace rh {

void register_scenes(eng::World& world) {
  world.register_scene(Scene_names::Splash, scenes::build_Splash);
  world.register_scene(Scene_names::SplashLoader, scenes::build_SplashLoader);
  world.register_scene(Scene_names::scene_loading, scenes::build_loader);
  world.register_scene(Scene_names::Stantion_menu, scenes::build_Menu);
  world.register_scene(Scene_names::scene_map, scenes::build_Map);
  world.register_scene(Scene_names::Cargo_manipulator, scenes::build_Cargo_manipulator);
  world.register_scene(Scene_names::scene_gameplay, scenes::build_Gameplay);
  setup_physics_layers();
  // The rig scenes go by literal names rather than Scene_names constants, so code that opens one
  // must spell the name exactly as here.
  if (eng::developer_build()) world.register_scene("TrainRig", scenes::build_TrainRig);
  if (eng::developer_build()) world.register_scene("PhysicsRig", scenes::build_PhysicsRig);
  if (eng::developer_build()) world.register_scene("LoaderRig", scenes::build_LoaderRig);
}

}  // namespace rh
