#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

namespace eng {

DrawList::DrawList(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) snap_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void DrawList::use(SDL_Texture* texture) {
  if (texture != texture_ && !indices_.empty()) flush();
  texture_ = texture;
}

void DrawList::quad(SDL_Texture* texture, const Vec2 corners[4], const Vec2 uv[4], Color color) {
  if (color.a <= 0.0f) return;
  use(texture);
  SDL_Color c = to_sdl(color);
  int base = int(vertices_.size());
  Vec2 p[4] = {corners[0], corners[1], corners[2], corners[3]};
  if (snap_ && p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x) {
    float x0 = std::round(std::min(p[0].x, p[1].x)), y0 = std::round(std::min(p[0].y, p[3].y));
    // Each edge rounds on its own, so quads sharing an edge (the pieces of a sliced image) meet
    // without a one-pixel gap.
    float x1 = std::round(std::max(p[0].x, p[1].x)), y1 = std::round(std::max(p[0].y, p[3].y));
    bool fx = p[1].x < p[0].x, fy = p[3].y < p[0].y;
    p[0] = {fx ? x1 : x0, fy ? y1 : y0};
    p[1] = {fx ? x0 : x1, p[0].y};
    p[2] = {p[1].x, fy ? y0 : y1};
    p[3] = {p[0].x, p[2].y};
    if (!fx && !fy && uv[0].x <= uv[1].x && uv[0].y <= uv[3].y) {
      // Plain copy: the software renderer's blitter is far quicker than its triangles.
      flush();
      SDL_Texture* t = texture ? texture : nullptr;
      SDL_Rect dst{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
      if (!t) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer_, &dst);
      } else {
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        SDL_Rect src{int(std::lround(uv[0].x * tw)), int(std::lround(uv[0].y * th)),
                     int(std::lround((uv[1].x - uv[0].x) * tw)), int(std::lround((uv[3].y - uv[0].y) * th))};
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        if (src.w > 0 && src.h > 0) SDL_RenderCopy(renderer_, t, &src, &dst);
      }
      ++draw_calls_;
      return;
    }
  }
  for (int i = 0; i < 4; ++i)
    vertices_.push_back(SDL_Vertex{SDL_FPoint{p[i].x, p[i].y}, c, SDL_FPoint{uv[i].x, uv[i].y}});
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  for (int i : idx) indices_.push_back(base + i);
}

void DrawList::rect(SDL_Texture* texture, Rect d, Color color, float u0, float v0, float u1, float v1) {
  const Vec2 corners[4] = {{d.x, d.y}, {d.x + d.w, d.y}, {d.x + d.w, d.y + d.h}, {d.x, d.y + d.h}};
  const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  quad(texture, corners, uv, color);
}

void DrawList::triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                         int index_count) {
  if (count <= 0 || index_count <= 0) return;
  use(texture);
  int base = int(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  for (int i = 0; i < index_count; ++i) indices_.push_back(base + indices[i]);
}

void DrawList::set_clip(const SDL_Rect* clip) {
  flush();
  SDL_RenderSetClipRect(renderer_, clip);
}

void DrawList::flush() {
  if (!indices_.empty()) {
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
    ++draw_calls_;
  }
  vertices_.clear();
  indices_.clear();
}

}  // namespace eng
