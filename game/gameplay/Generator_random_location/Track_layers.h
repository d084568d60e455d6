#pragma once
// The physics layers of the track. They join the game's table of layers (kept with the
// locomotive's) once it exists; until then the track names its two here.
#include "engine/physics/physics_types.h"

namespace rh {

inline constexpr int kLayerGround = 8;         // the road edges of the chunks
inline constexpr int kLayerTrackTriggers = 9;  // slope, smoke and tunnel areas

inline void register_track_layers() {
  eng::physics_layers().set_name(kLayerGround, "Ground");
  eng::physics_layers().set_name(kLayerTrackTriggers, "TrackTriggers");
}

}  // namespace rh
