#include "game/Game.h"

namespace rh {

void register_scenes(eng::World& world) {
  // Until their screens exist, every scene is an empty stage.
  for (const char* name : {"Splash", "SplashLoader", "Menu", "Map", "Cargo_manipulator", "Gameplay", "loader"})
    world.register_scene(name, [](eng::Scene&) {});
}

}  // namespace rh
