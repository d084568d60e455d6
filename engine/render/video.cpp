/*
 * Owns the SDL window, the renderer and the frame image, and takes a finished frame to the screen
 * or into a PNG. The frame lives in a surface behind a software renderer when headless, in a
 * target texture when the window's renderer draws, or in a surface uploaded through a streaming
 * texture when the CPU does. Each frame goes through begin_frame, drawing, then present. The
 * output rectangle computed by fit_frame is shared by present and window_to_frame, so what is
 * shown and where a window position lands agree.
 */
#include "engine/render/video.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace eng {

namespace {
// The OpenGL implementation's own name (GL_RENDERER) for SDL's OpenGL renderers; empty otherwise.
std::string gl_renderer_name(const std::string& sdl_renderer) {
  // rfind from position 0 is a prefix test, so "opengles2" passes as well.
  if (sdl_renderer.rfind("opengl", 0) != 0) return {};
  if (!SDL_GL_GetCurrentContext()) return {};
  using GetString = const unsigned char* (*)(unsigned int);
  // Looked up through SDL, so nothing here links against OpenGL. The call needs a current context,
  // hence the check above.
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get) return {};
  const unsigned char* s = get(0x1F01);  // GL_RENDERER
  return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}
}  // namespace

Color FrameImage::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
  // The pixel is ARGB: 0x80ff0000 gives red 1 and alpha of about 0.5.
  return {((p >> 16) & 0xff) / 255.0f, ((p >> 8) & 0xff) / 255.0f, (p & 0xff) / 255.0f, ((p >> 24) & 0xff) / 255.0f};
}

// Needs no display, since the renderer draws straight into surface_. On failure the half-built
// object is released by its destructor, which skips handles that are null.
std::unique_ptr<Video> Video::open_headless(int width, int height) {
  std::unique_ptr<Video> v(new Video());
  v->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!v->surface_) {
    log_error("Off-screen surface {}x{} could not be made: {}", width, height, SDL_GetError());
    return nullptr;
  }
  v->renderer_ = SDL_CreateSoftwareRenderer(v->surface_);
  if (!v->renderer_) {
    log_error("Software renderer could not be made: {}", SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(v->renderer_, SDL_BLENDMODE_BLEND);
  v->frame_w_ = width;
  v->frame_h_ = height;
  v->vsync_ = false;
  return v;
}

std::unique_ptr<Video> Video::open_window(const VideoOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log_warning("No display could be opened ({}); running headless", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<Video> v(new Video());
  // Set before anything can fail, so that every early return below also shuts the video subsystem
  // down again.
  v->owns_video_subsystem_ = true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  v->window_ = SDL_CreateWindow("Railhaul", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (!v->window_) {
    log_warning("No window could be opened ({}); running headless", SDL_GetError());
    return nullptr;
  }
  v->fullscreen_ = options.fullscreen;
  Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  if (options.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
  v->renderer_ = SDL_CreateRenderer(v->window_, -1, rflags);
  if (!v->renderer_) v->renderer_ = SDL_CreateRenderer(v->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!v->renderer_) {
    log_warning("No renderer could be created ({}); running headless", SDL_GetError());
    return nullptr;
  }
  v->vsync_ = options.vsync;
  SDL_RendererInfo info;
  std::string name = "?";
  bool software = false;
  if (SDL_GetRendererInfo(v->renderer_, &info) == 0) {
    name = info.name;
    software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  // A renderer flagged as accelerated may still sit on an OpenGL that runs on the CPU, and only
  // the implementation's name reveals that.
  std::string gl = gl_renderer_name(name);
  if (!gl.empty()) {
    name += " (" + gl + ")";
    for (const char* emulated : {"llvmpipe", "softpipe", "swrast", "Software", "SWR"})
      if (gl.find(emulated) != std::string::npos) software = true;
  }
  // Zero or a positive option decides directly. A negative one asks the environment variable,
  // where "0" means off and any other non-empty value on; if it is unset or empty, a software
  // renderer turns CPU frames on.
  int cpu = options.cpu_frame;
  if (cpu < 0) {
    const char* env = std::getenv("RAILHAUL_CPU_FRAME");
    cpu = env && *env ? (std::string(env) != "0") : software;
  }
  v->cpu_window_ = cpu != 0;
  log_info("Renderer: {}{}", name, v->cpu_window_ ? "; frames drawn by the CPU" : "");
  // SDL reads this hint when a texture is created, so it must be set before fit_frame makes the
  // first one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  v->fit_frame();
  return v;
}

Video::~Video() {
  // Order matters: textures belong to the renderer, and the renderer draws into the surface or
  // window, so those go after it.
  if (target_) SDL_DestroyTexture(target_);
  if (stream_) SDL_DestroyTexture(stream_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (owns_video_subsystem_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Video::fit_frame() {
  if (!window_) return;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // A tiny or zero output still gives a frame of at least 16x9, so no texture is requested with an
  // empty size.
  ow = std::max(ow, 16);
  oh = std::max(oh, 9);
  // The largest 16:9 rectangle inside the output, centred: bars on the long side.
  int fw = ow, fh = ow * 9 / 16;
  // 1920x1200 gives 1080 rows and bars of 60 above and below. 2560x1080 would need 1440 rows, so
  // the height becomes 1080, the width 1920, and the side bars 320 each.
  if (fh > oh) {
    fh = oh;
    fw = oh * 16 / 9;
  }
  // Stored before the early returns below, because the bars can change while the frame size does
  // not: going from 1920x1080 to 2200x1080 only moves out_x_ from 0 to 140.
  out_x_ = (ow - fw) / 2;
  out_y_ = (oh - fh) / 2;
  out_w_ = fw;
  out_h_ = fh;
  if (cpu_window_) {
    if (surface_ && stream_ && fw == frame_w_ && fh == frame_h_) return;
    if (stream_) SDL_DestroyTexture(stream_);
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, fw, fh, 32, SDL_PIXELFORMAT_ARGB8888);
    stream_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, fw, fh);
    if (!surface_ || !stream_) {
      // Back to the renderer's own drawing.
      log_error("CPU frame {}x{} could not be made ({}); drawing with the renderer", fw, fh, SDL_GetError());
      if (stream_) SDL_DestroyTexture(stream_);
      if (surface_) SDL_FreeSurface(surface_);
      stream_ = nullptr;
      surface_ = nullptr;
      // This class does not turn CPU frames on again after this; control goes on to create the
      // target texture instead.
      cpu_window_ = false;
    } else {
      frame_w_ = fw;
      frame_h_ = fh;
      return;
    }
  }
  if (target_ && fw == frame_w_ && fh == frame_h_) return;
  if (target_) SDL_DestroyTexture(target_);
  target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, fw, fh);
  if (!target_) log_error("Frame texture {}x{} could not be made: {}", fw, fh, SDL_GetError());
  frame_w_ = fw;
  frame_h_ = fh;
}

void Video::begin_frame() {
  if (window_) {
    fit_frame();
    // With CPU frames the picture is built in surface_, so the renderer's target is left alone.
    if (!cpu_window_) SDL_SetRenderTarget(renderer_, target_);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // Until this is set, read_frame returns an empty image.
  frame_drawn_ = true;
}

void Video::present() {
  if (!window_) {
    // SDL may batch draw commands; flushing makes sure the surface holds the finished pixels.
    SDL_RenderFlush(renderer_);
    return;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  // The black clear is what paints the bars, as the copy below covers only the output rectangle.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Texture* frame = cpu_window_ ? stream_ : target_;
  if (cpu_window_ && stream_ && surface_) SDL_UpdateTexture(stream_, nullptr, surface_->pixels, surface_->pitch);
  if (frame) {
    SDL_Rect dst{out_x_, out_y_, out_w_, out_h_};
    SDL_RenderCopy(renderer_, frame, nullptr, &dst);
  }
  SDL_RenderPresent(renderer_);
}

FrameImage Video::read_frame() const {
  FrameImage img;
  if (!renderer_ || !frame_drawn_) return img;
  img.width = frame_w_;
  img.height = frame_h_;
  img.pixels.assign(size_t(frame_w_) * size_t(frame_h_), 0);
  if (cpu_window_ && surface_) {
    // Copied row by row because the surface's pitch may be wider than the row, while the image is
    // tightly packed.
    for (int y = 0; y < frame_h_; ++y)
      std::memcpy(img.pixels.data() + size_t(y) * size_t(frame_w_),
                  static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch), size_t(frame_w_) * 4);
    return img;
  }
  SDL_Texture* previous = nullptr;
  if (window_) {
    // Reading works on the current target, so the frame texture is bound for the read and the
    // previous target restored, which keeps a capture in mid-frame from redirecting later drawing.
    previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target_);
  }
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, img.pixels.data(), frame_w_ * 4) != 0) {
    log_error("Frame read-back failed: {}", SDL_GetError());
    // Resetting lets callers see an empty image instead of one filled with zeros.
    img = FrameImage{};
  }
  if (window_) SDL_SetRenderTarget(renderer_, previous);
  return img;
}

bool Video::save_png(const std::filesystem::path& file) const {
  FrameImage img = read_frame();
  if (img.empty()) {
    log_error("No frame to save as {}", file.string());
    return false;
  }
  // The surface borrows the pixels of `img` without copying, so `img` has to outlive it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img.pixels.data(), img.width, img.height, 32, img.width * 4,
                                                      SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  std::error_code ec;
  // An error here is not reported by itself; it shows up as a failed write below.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
  if (!ok) log_error("Screenshot {} could not be written: {}", file.string(), IMG_GetError());
  else log_info("Screenshot written to {}", file.string());
  SDL_FreeSurface(s);
  return ok;
}

Vec2 Video::window_to_frame(Vec2 p) const {
  if (!window_ || out_w_ <= 0 || out_h_ <= 0) return p;
  // Window coordinates are in points; the output may be in (high-density) pixels.
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  float sx = ww > 0 ? float(ow) / float(ww) : 1.0f, sy = wh > 0 ? float(oh) / float(wh) : 1.0f;
  // In a 1280x720 window with a 2560x1440 output, (640, 360) becomes (1280, 720). Positions over
  // the bars come out negative or beyond the frame size, so callers must expect values outside the
  // frame.
  return {(p.x * sx - float(out_x_)) * float(frame_w_) / float(out_w_),
          (p.y * sy - float(out_y_)) * float(frame_h_) / float(out_h_)};
}

// Window points, not output pixels; headless, the frame size stands in for them.
Vec2 Video::window_size() const {
  if (!window_) return {float(frame_w_), float(frame_h_)};
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  return {float(ww), float(wh)};
}

void Video::set_fullscreen(bool on) {
  if (!window_ || on == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log_warning("Fullscreen switch failed: {}", SDL_GetError());
    return;
  }
  // Changed only after SDL succeeds, so a failed switch can be tried again. The next begin_frame
  // refits the frame to the new output.
  fullscreen_ = on;
}

void Video::set_vsync(bool on) {
  if (!window_) return;
  // vsync_ records only what the renderer accepted.
  if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0) vsync_ = on;
}

}  // namespace eng
