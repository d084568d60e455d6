#pragma once
// The drawing side of a frame: a Video backend, its sprite and text caches and the batching
// draw list. draw_frame() draws every camera's sprites (sorted once per frame by sorting layer,
// order in layer, then the order they were enabled) and then the overlays (the UI canvases).
#include <memory>

#include "engine/core/event.h"
#include "engine/render/draw_list.h"
#include "engine/render/text.h"
#include "engine/render/textures.h"
#include "engine/render/video.h"

namespace eng {

class World;
class Camera;
class Renderable;

// The size of the frame in pixels (the canvas and cameras map onto it). Follows the video
// backend; 1280×720 before one exists.
Vec2 screen_size();
void set_screen_size(Vec2 size);

struct FrameStats {
  int sprites_drawn = 0;
  int ui_graphics_drawn = 0;
  int particles_drawn = 0;
  int draw_calls = 0;
};

class Graphics {
 public:
  explicit Graphics(Video& video);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  static Graphics* current();

  Video& video() { return video_; }
  DrawList& draw() { return draw_; }
  Textures& textures() { return textures_; }
  TextTextures& text() { return text_; }
  int width() const { return video_.width(); }
  int height() const { return video_.height(); }

  // Used where no camera clears the frame.
  Color clear_color{0.11f, 0.125f, 0.157f, 1.0f};

  void draw_frame(World& world);
  // One camera's view: its background and the world drawables it sees, in drawing order
  // (draw_frame does this for every camera).
  void draw_camera(World& world, const Camera& camera);
  // Frames with CPU pixels (headless, or a window without graphics hardware) are drawn by the
  // CPU rasteriser (on by default); off draws a headless frame through SDL's software renderer
  // instead (to compare the two).
  void set_cpu_raster(bool on);
  bool cpu_raster() const { return draw_.cpu(); }
  // Overlays drawn after the cameras (the UI).
  Event<Graphics&> on_draw_overlay;
  FrameStats& stats() { return stats_; }

 private:
  std::vector<Renderable*> sorted_items(World& world);
  void draw_items(const Camera& camera, const std::vector<Renderable*>& items);

  Video& video_;
  DrawList draw_;
  Textures textures_;
  TextTextures text_;
  FrameStats stats_;
  Graphics* previous_ = nullptr;
  bool cpu_wanted_ = true;
};

}  // namespace eng
