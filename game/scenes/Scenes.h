#pragma once
// The builders of the game's scenes, one file each; Game.cpp registers them by name.
#include "engine/core/world.h"

namespace rh::scenes {

void build_Splash(eng::Scene& scene);
void build_SplashLoader(eng::Scene& scene);
void build_loader(eng::Scene& scene);
void build_Menu(eng::Scene& scene);
void build_Map(eng::Scene& scene);
void build_Cargo_manipulator(eng::Scene& scene);
void build_Gameplay(eng::Scene& scene);
// Developer build only: the 2D physics on show, the locomotive rig.
void build_PhysicsRig(eng::Scene& scene);
void build_TrainRig(eng::Scene& scene);
void build_LoaderRig(eng::Scene& scene);

}  // namespace rh::scenes
