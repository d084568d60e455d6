#include "engine/ui/mesh_graphic.h"

#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"
#include "engine/ui/rect_transform.h"

namespace eng {

namespace {
bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
}  // namespace

void MeshGraphic::rebuild() {
  RectTransform* rt = rect_transform();
  Vec2 size = rt ? Vec2{rt->rect().w, rt->rect().h} : Vec2{0, 0};
  mesh_.clear();
  populate_mesh(mesh_, size);
  built_size_ = size;
  dirty_ = false;
}

const UiMesh& MeshGraphic::mesh() {
  RectTransform* rt = rect_transform();
  if (rt && (rt->rect().w != built_size_.x || rt->rect().h != built_size_.y)) dirty_ = true;
  if (dirty_) rebuild();
  return mesh_;
}

void MeshGraphic::draw(UiDraw& d) {
  const UiMesh& m = mesh();
  RectTransform* rt = rect_transform();
  if (!rt || m.indices.empty()) return;
  const Rect r = rt->rect();  // lower-left corner relative to the pivot
  const GameObject& go = game_object();
  const Color tn = tint();
  // Every vertex mapped to the frame; only those of drawable triangles are sent (a renderer may
  // look at every vertex it is given).
  const int n = int(m.vertices.size());
  remap_.assign(m.vertices.size(), -2);  // -2: not mapped yet, -1: not drawable
  frame_vertices_.clear();
  frame_indices_.clear();
  auto use = [&](int i) {
    if (remap_[size_t(i)] == -2) {
      Vec2 local{r.x + m.vertices[size_t(i)].x, r.y + m.vertices[size_t(i)].y};
      Vec2 s = ui_world_to_screen(go.transform_point(local));
      if (!finite(m.vertices[size_t(i)]) || !finite(s)) {
        remap_[size_t(i)] = -1;
      } else {
        const Color c = size_t(i) < m.colors.size() ? m.colors[size_t(i)] : color;
        // Vertex colours are drawn tinted like the graphic's own colour.
        const Color drawn{c.r * tn.r, c.g * tn.g, c.b * tn.b, c.a * tn.a * d.alpha};
        remap_[size_t(i)] = int(frame_vertices_.size());
        frame_vertices_.push_back(SDL_Vertex{{s.x, s.y}, to_sdl(drawn), {0, 0}});
      }
    }
    return remap_[size_t(i)];
  };
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const int a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    const int ma = use(a), mb = use(b), mc = use(c);
    if (ma < 0 || mb < 0 || mc < 0) continue;
    frame_indices_.insert(frame_indices_.end(), {ma, mb, mc});
  }
  if (frame_indices_.empty()) return;
  d.g.draw().triangles(nullptr, frame_vertices_.data(), int(frame_vertices_.size()), frame_indices_.data(),
                       int(frame_indices_.size()));
}

}  // namespace eng
