#include "engine/render/draw_list.h"

namespace eng {

void DrawList::use(SDL_Texture* texture) {
  if (texture != texture_ && !indices_.empty()) flush();
  texture_ = texture;
}

void DrawList::quad(SDL_Texture* texture, const Vec2 corners[4], const Vec2 uv[4], Color color) {
  if (color.a <= 0.0f) return;
  use(texture);
  SDL_Color c = to_sdl(color);
  int base = int(vertices_.size());
  for (int i = 0; i < 4; ++i)
    vertices_.push_back(SDL_Vertex{SDL_FPoint{corners[i].x, corners[i].y}, c, SDL_FPoint{uv[i].x, uv[i].y}});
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
