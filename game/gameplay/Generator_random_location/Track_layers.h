#pragma once
// The physics layers of the track: the game's table (game/gameplay/Physics_layers.h) names them.
#include "game/gameplay/Physics_layers.h"

namespace rh {

inline void register_track_layers() { setup_physics_layers(); }

}  // namespace rh
