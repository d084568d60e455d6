/*
 * Keeps two process-wide settings, each with negatives raised to 0.
 */
#include "engine/render/quality.h"

#include "engine/app/app.h"

namespace eng {
namespace {
int g_quality = 0;
int g_target_fps = 0;
}  // namespace

int quality_level() { return g_quality; }
void set_quality_level(int level) { g_quality = level < 0 ? 0 : level; }

int target_frame_rate() { return g_target_fps; }
void set_target_frame_rate(int fps) {
  g_target_fps = fps < 0 ? 0 : fps;
  // The clamped value is passed on, so -5 reaches the App as 0.
  if (App* app = App::current()) app->set_target_frame_rate(g_target_fps);
}

}  // namespace eng
