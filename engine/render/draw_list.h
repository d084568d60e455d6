#pragma once
// Batches textured triangles into as few SDL_RenderGeometry calls as the texture and clip
// changes allow. Coordinates are frame pixels, y down.
//
// Given a CPU target (the headless frame), everything is drawn by the SoftRaster instead of the
// SDL renderer: axis-aligned quads become copies of the texture's SoftImage, the rest triangles,
// all drawn at flush().
#include <SDL2/SDL.h>

#include <vector>

#include "engine/core/math.h"
#include "engine/render/soft_raster.h"

namespace eng {

class DrawList {
 public:
  explicit DrawList(SDL_Renderer* renderer);

  // A quad with corners in order top-left, top-right, bottom-right, bottom-left and the texture
  // coordinates of those corners. A null texture draws flat colour.
  void quad(SDL_Texture* texture, const Vec2 corners[4], const Vec2 uv[4], Color color);
  // Axis-aligned quad with a sub-rectangle of texture coordinates (u0,v0)-(u1,v1).
  void rect(SDL_Texture* texture, Rect dst, Color color, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
  void triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices, int index_count);
  // `count` parallelograms of four corners each, in order round the edge: one batch (particles).
  void quads(SDL_Texture* texture, const SDL_Vertex* vertices, int count);
  // A clip rectangle (frame pixels) for what follows; null removes it.
  void set_clip(const SDL_Rect* clip);
  // The whole frame to one colour (the clip does not apply).
  void clear(Color color);
  // A blended rectangle of one colour.
  void fill_rect(const SDL_Rect& rect, Color color);
  // Draws everything pending.
  void flush();

  // Draw with the CPU rasteriser into `surface` (ARGB8888) instead of the renderer; null goes
  // back to the renderer. Textures then need their SoftImage (attach_soft_image). Setting the
  // same surface again (same pixels and size) changes nothing.
  void set_cpu_target(SDL_Surface* surface);
  bool cpu() const { return cpu_; }

  int draw_calls() const { return draw_calls_; }
  void reset_stats() { draw_calls_ = 0; }

 private:
  void use(SDL_Texture* texture);
  void flush_batch();

  SDL_Renderer* renderer_;
  // The software renderer copies whole-pixel rectangles fast: axis-aligned quads snap to them.
  bool snap_ = false;
  SDL_Texture* texture_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int draw_calls_ = 0;
  bool cpu_ = false;
  void* cpu_pixels_ = nullptr;
  int cpu_w_ = 0, cpu_h_ = 0;
  SoftRaster raster_;
};

inline SDL_Color to_sdl(Color c) {
  auto ch = [](float v) { return Uint8(clamp01(v) * 255.0f + 0.5f); };
  return SDL_Color{ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

}  // namespace eng
