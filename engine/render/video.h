#pragma once
// Video backends. Both draw with an SDL renderer into a "frame" of a fixed pixel size:
//
//   window:   an SDL window; the frame is a render-target texture whose 16:9 size follows the
//             window, copied letterboxed into the window on present. Where the renderer has no
//             real graphics hardware behind it (SDL's software renderer, or OpenGL done in
//             software such as llvmpipe) the frame is instead a surface drawn by the CPU
//             rasteriser and uploaded once per frame into a streaming texture: thousands of
//             small draws are far cheaper that way than through an emulated GPU.
//   headless: an off-screen SDL_Surface drawn by SDL's software renderer; no display needed.
//
// Either way the frame can be read back (tests, screenshots) after it has been drawn.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

struct VideoOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  // Draw the window's frame with the CPU rasteriser: -1 decides by the renderer (see above;
  // RAILHAUL_CPU_FRAME=1 or 0 in the environment overrides that), 0 never, 1 always.
  int cpu_frame = -1;
};

// A read-back frame: ARGB pixels, row by row from the top.
struct FrameImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  Color at(int x, int y) const;  // clear for a point outside
  bool empty() const { return pixels.empty(); }
};

class Video {
 public:
  // Null when no window (or renderer) could be made; the reason is logged.
  static std::unique_ptr<Video> open_window(const VideoOptions& options);
  static std::unique_ptr<Video> open_headless(int width, int height);
  ~Video();
  Video(const Video&) = delete;
  Video& operator=(const Video&) = delete;

  bool headless() const { return window_ == nullptr; }
  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Window* window() const { return window_; }
  // The frame's pixels (ARGB8888) when the CPU draws it (headless, or a window in CPU-frame
  // mode); null when the SDL renderer draws it. Follows the frame's size after begin_frame().
  SDL_Surface* surface() const { return surface_; }
  bool cpu_frame() const { return surface_ != nullptr; }
  int width() const { return frame_w_; }
  int height() const { return frame_h_; }

  // Selects the frame as the target; call before drawing a frame. In a window this follows the
  // window's size (a 16:9 frame fitted into it).
  void begin_frame();
  // Shows the frame (window: letterboxed copy and present; headless: nothing to do).
  void present();
  bool frame_drawn() const { return frame_drawn_; }

  FrameImage read_frame() const;
  bool save_png(const std::filesystem::path& file) const;

  // Window position (SDL window coordinates) to frame pixels; identity when headless.
  Vec2 window_to_frame(Vec2 p) const;
  // Size of a window point in frame pixels (for touch coordinates, given 0..1 of the window).
  Vec2 window_size() const;

  bool fullscreen() const { return fullscreen_; }
  void set_fullscreen(bool on);
  void set_vsync(bool on);
  bool vsync() const { return vsync_; }

 private:
  Video() = default;
  void fit_frame();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;   // headless target
  SDL_Texture* target_ = nullptr;    // window target
  SDL_Texture* stream_ = nullptr;    // window in CPU-frame mode: the frame's upload
  int frame_w_ = 0, frame_h_ = 0;
  int out_x_ = 0, out_y_ = 0, out_w_ = 0, out_h_ = 0;  // letterbox in output pixels
  bool fullscreen_ = false;
  bool vsync_ = true;
  bool frame_drawn_ = false;
  bool owns_video_subsystem_ = false;
  bool cpu_window_ = false;
};

}  // namespace eng
