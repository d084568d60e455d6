/*
 * Each press flips the frame cap; any quality level but 2 becomes 2.
 */
#include "game/ToggleVsync.h"

#include "engine/render/quality.h"

namespace rh {

void ToggleVsync::ToogleVsync() {
  is30fps = !is30fps;
  eng::set_target_frame_rate(is30fps ? 30 : 60);
  eng::set_quality_level(eng::quality_level() == 2 ? 3 : 2);
}

}  // namespace rh
