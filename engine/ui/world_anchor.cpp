/*
 * Projects a world point through a camera each frame and puts the UI object there.
 */
#include "engine/ui/world_anchor.h"

#include <algorithm>

#include "engine/render/graphics.h"

namespace eng {

void WorldAnchor::place() {
  Camera* cam = camera ? camera.get() : Camera::main();
  if (!cam) return;
  Vec3 w = target ? target->position() : point;
  Vec2 px = cam->world_to_screen({w.x + offset.x, w.y + offset.y, w.z});
  // UI world positions are frame pixels with y up.
  game_object().set_position({px.x, screen_size().y - px.y, 0});
  if (reference_size > 0 && cam->orthographic_size > 0) {
    // With a reference of 5, size 10 gives 0.5, while size 20 gives 0.25, raised to 0.45.
    float k = std::clamp(reference_size / cam->orthographic_size, scale_limits.x, scale_limits.y);
    game_object().set_local_scale({k, k, 1});
  }
}

}  // namespace eng
