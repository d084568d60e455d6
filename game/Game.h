#pragma once
// The game's entry: registers its scenes with the world.
#include "engine/core/world.h"

namespace rh {

// Registers every scene the game has ("Splash", "SplashLoader", "Menu", "Map",
// "Cargo_manipulator", "Gameplay", "loader").
void register_scenes(eng::World& world);

}  // namespace rh
