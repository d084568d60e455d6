/*
 * Keeps a mesh in local units and turns it into screen vertices on every draw, so a move, a tint
 * or a fade needs no rebuild. mesh() decides whether the cached shape still holds; draw then
 * filters its triangles and reuses the frame buffers between calls.
 */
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
  // Cleared after populate_mesh, so a set_dirty made inside it has no effect.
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
  frame_vertices_.resize(m.vertices.size());
  ok_.assign(m.vertices.size(), 0);
  auto& ok = ok_;
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    Vec2 local{r.x + m.vertices[i].x, r.y + m.vertices[i].y};
    Vec2 s = ui_world_to_screen(go.transform_point(local));
    // A bad vertex keeps its place in the array, since dropping it would shift the later indices;
    // its triangles are skipped below.
    ok[i] = finite(m.vertices[i]) && finite(s);
    Color c = i < m.colors.size() ? m.colors[i] : color;
    // Vertex colours are drawn tinted like the graphic's own colour.
    Color drawn{c.r * tn.r, c.g * tn.g, c.b * tn.b, c.a * tn.a * d.alpha};
    frame_vertices_[i] = SDL_Vertex{{s.x, s.y}, to_sdl(drawn), {0, 0}};
  }
  frame_indices_.clear();
  const int n = int(m.vertices.size());
  // An incomplete last triple is ignored: 7 indices give two triangles.
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    int a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    // The range test comes first because the next line indexes ok with these values.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    if (!ok[size_t(a)] || !ok[size_t(b)] || !ok[size_t(c)]) continue;
    frame_indices_.insert(frame_indices_.end(), {a, b, c});
  }
  if (frame_indices_.empty()) return;
  d.g.draw().triangles(nullptr, frame_vertices_.data(), n, frame_indices_.data(), int(frame_indices_.size()));
}

}  // namespace eng
