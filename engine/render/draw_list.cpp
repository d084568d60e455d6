/*
 * Draws textured quads and triangles, either into a surface through the raster or through an SDL
 * renderer. For SDL, shapes with the same texture gather in one batch, which goes out when the
 * texture changes, before any direct draw, clip change or clear, and on flush(). This keeps shapes
 * in the order they were given. On the CPU target and the software renderer, upright quads are
 * snapped to whole pixels and mostly drawn as rectangles, avoiding the slower triangles.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

namespace eng {

DrawList::DrawList(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) snap_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void DrawList::set_cpu_target(SDL_Surface* surface) {
  // The same pixels and size mean the raster is already set up, so nothing needs to be flushed.
  if (surface && cpu_ && surface->pixels == cpu_pixels_ && surface->w == cpu_w_ && surface->h == cpu_h_) return;
  // Must come before cpu_ and the target change: flush() looks at cpu_ to decide whether the
  // raster has work to finish, and that work belongs to the old surface.
  flush();
  cpu_pixels_ = surface ? surface->pixels : nullptr;
  cpu_w_ = surface ? surface->w : 0;
  cpu_h_ = surface ? surface->h : 0;
  // Surfaces in other formats do not take the CPU path, since the raster is given the pixels as
  // 32-bit values.
  cpu_ = surface && surface->format->format == SDL_PIXELFORMAT_ARGB8888;
  if (cpu_) raster_.set_target(static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch);
  else raster_.set_target(nullptr, 0, 0, 0);
}

void DrawList::use(SDL_Texture* texture) {
  // The pending batch is drawn with texture_, so it has to go out before the new texture replaces
  // it.
  if (texture != texture_ && !indices_.empty()) flush_batch();
  texture_ = texture;
}

namespace {
// Corners run round the quad as in rect(): left top, right top, right bottom, left bottom. A quad
// turned by 90 degrees fails the test and is drawn as triangles.
bool axis_aligned(const Vec2 p[4]) {
  return p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x;
}
// Corners that whole-pixel rectangles can hold (ints, and their differences): farther or
// non-finite ones go the way of triangles.
bool within_int_rect(const Vec2 p[4]) {
  // Two coordinates within this limit differ by at most 2e9, which still fits an int. The negated
  // comparison below also turns away NaN.
  constexpr float kFar = 1e9f;
  for (int i = 0; i < 4; ++i)
    if (!(std::fabs(p[i].x) <= kFar && std::fabs(p[i].y) <= kFar)) return false;
  return true;
}
}  // namespace

void DrawList::quad(SDL_Texture* texture, const Vec2 corners[4], const Vec2 uv[4], Color color) {
  if (color.a <= 0.0f) return;
  SDL_Color c = to_sdl(color);
  Vec2 p[4] = {corners[0], corners[1], corners[2], corners[3]};
  if ((snap_ || cpu_) && axis_aligned(p) && within_int_rect(p)) {
    float x0 = std::round(std::min(p[0].x, p[1].x)), y0 = std::round(std::min(p[0].y, p[3].y));
    // Each edge rounds on its own, so quads sharing an edge (the pieces of a sliced image) meet
    // without a one-pixel gap.
    float x1 = std::round(std::max(p[0].x, p[1].x)), y1 = std::round(std::max(p[0].y, p[3].y));
    // Set when the corners run right to left or bottom to top, which means a mirrored image.
    bool fx = p[1].x < p[0].x, fy = p[3].y < p[0].y;
    if (cpu_ && axis_aligned(uv)) {
      // Whole-pixel copy of the texture's sub-rectangle, mirrored where the corners or the
      // texture coordinates run backwards.
      SDL_Rect dst{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
      ++draw_calls_;
      const SoftImage* img = soft_image_of(texture);
      if (!img) {
        raster_.fill(dst, c);
        return;
      }
      // Texture coordinates at the left, right, top and bottom edges as seen on the screen.
      // Corners and coordinates that both run backwards cancel out: with fx set and u going from 1
      // to 0, ul is 0 and ur is 1, so nothing is mirrored.
      float ul = fx ? uv[1].x : uv[0].x, ur = fx ? uv[0].x : uv[1].x;
      float vt = fy ? uv[3].y : uv[0].y, vb = fy ? uv[0].y : uv[3].y;
      float u0 = std::min(ul, ur), u1 = std::max(ul, ur), v0 = std::min(vt, vb), v1 = std::max(vt, vb);
      // For an image 256 wide, u from 0.25 to 0.75 gives x 64 and width 128. A part that rounds to
      // no texels is not drawn.
      SDL_Rect src{int(std::lround(u0 * img->width)), int(std::lround(v0 * img->height)),
                   int(std::lround((u1 - u0) * img->width)), int(std::lround((v1 - v0) * img->height))};
      if (src.w > 0 && src.h > 0) raster_.copy(img, src, dst, c, ul > ur, vt > vb);
      return;
    }
    // Puts the snapped edges back in the order of the original corners, so a mirrored quad stays
    // mirrored when drawn as triangles.
    p[0] = {fx ? x1 : x0, fy ? y1 : y0};
    p[1] = {fx ? x0 : x1, p[0].y};
    p[2] = {p[1].x, fy ? y0 : y1};
    p[3] = {p[0].x, p[2].y};
    // SDL_RenderCopy has no mirroring, so quads or coordinates that run backwards go on to the
    // triangles.
    if (!cpu_ && !fx && !fy && uv[0].x <= uv[1].x && uv[0].y <= uv[3].y) {
      // Plain copy: the software renderer's blitter is far quicker than its triangles.
      flush_batch();
      SDL_Rect dst{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
      if (!texture) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer_, &dst);
      } else {
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        SDL_Rect src{int(std::lround(uv[0].x * tw)), int(std::lround(uv[0].y * th)),
                     int(std::lround((uv[1].x - uv[0].x) * tw)), int(std::lround((uv[3].y - uv[0].y) * th))};
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        if (src.w > 0 && src.h > 0) SDL_RenderCopy(renderer_, texture, &src, &dst);
      }
      ++draw_calls_;
      return;
    }
  }
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{SDL_FPoint{p[i].x, p[i].y}, c, SDL_FPoint{uv[i].x, uv[i].y}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  triangles(texture, v, 4, idx, 6);
}

void DrawList::rect(SDL_Texture* texture, Rect d, Color color, float u0, float v0, float u1, float v1) {
  const Vec2 corners[4] = {{d.x, d.y}, {d.x + d.w, d.y}, {d.x + d.w, d.y + d.h}, {d.x, d.y + d.h}};
  const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  quad(texture, corners, uv, color);
}

void DrawList::triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                         int index_count) {
  if (count <= 0 || index_count <= 0) return;
  if (cpu_) {
    raster_.triangles(soft_image_of(texture), vertices, count, indices, index_count);
    ++draw_calls_;
    return;
  }
  // Must come before base is taken, as a flush empties vertices_. The caller's indices count from
  // its own first vertex: with 4 vertices already waiting, its index 2 becomes 6.
  use(texture);
  int base = int(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  for (int i = 0; i < index_count; ++i) indices_.push_back(base + indices[i]);
}

// Here count is the number of quads, with four vertices each: 2 quads add 8 vertices and 12
// indices.
void DrawList::quads(SDL_Texture* texture, const SDL_Vertex* vertices, int count) {
  if (count <= 0) return;
  if (cpu_) {
    raster_.quads(soft_image_of(texture), vertices, count);
    ++draw_calls_;
    return;
  }
  use(texture);
  int base = int(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + size_t(count) * 4);
  for (int q = 0; q < count; ++q, base += 4)
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
}

void DrawList::set_clip(const SDL_Rect* clip) {
  if (cpu_) {
    raster_.set_clip(clip);
    return;
  }
  // Shapes already waiting belong under the old clip, so they are drawn before it changes.
  flush_batch();
  SDL_RenderSetClipRect(renderer_, clip);
}

void DrawList::clear(Color color) {
  SDL_Color c = to_sdl(color);
  // The cleared frame is opaque, whatever alpha the colour has.
  c.a = 255;
  if (cpu_) {
    raster_.clear(c);
    return;
  }
  flush_batch();
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void DrawList::fill_rect(const SDL_Rect& rect, Color color) {
  SDL_Color c = to_sdl(color);
  if (cpu_) {
    raster_.fill(rect, c);
    return;
  }
  flush_batch();
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(renderer_, &rect);
}

void DrawList::flush_batch() {
  // An empty batch costs no draw call, so callers may flush at any time.
  if (!indices_.empty()) {
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
    ++draw_calls_;
  }
  vertices_.clear();
  indices_.clear();
}

void DrawList::flush() {
  flush_batch();
  if (cpu_) raster_.flush();
}

}  // namespace eng
