/*
 * Keeps one shared list of enabled drawables and turns sprites and polygons into textured quads
 * and triangles in screen pixels. Enabling adds an object to the list and disabling removes it,
 * while each entry remembers its own index. Drawing takes local corners through the object's
 * transform to world space, then through the camera to pixels, and hands the result to the frame's
 * draw list. Sprites choose a raster size on the way, since the texture is requested by pixel
 * size. Shapes are triangulated when their points are set, and drawing reuses those indices.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"

namespace eng {

namespace {
std::vector<Renderable*>& renderables() {
  static std::vector<Renderable*> list;
  return list;
}
uint64_t g_sequence = 0;

Rect bounds_of(const Vec3* p, int n) {
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (int i = 1; i < n; ++i) {
    x0 = std::min(x0, p[i].x);
    x1 = std::max(x1, p[i].x);
    y0 = std::min(y0, p[i].y);
    y1 = std::max(y1, p[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

const std::vector<Renderable*>& Renderable::all() { return renderables(); }

void Renderable::on_enable() {
  // Counts from 1, so 0 means never enabled. Enabling again takes a new, higher number, which
  // moves the object behind its equals in the tie-break.
  sequence_ = ++g_sequence;
  slot_ = renderables().size();
  renderables().push_back(this);
}

void Renderable::on_disable() {
  // The last one takes this one's slot: no shifting of the list.
  auto& list = renderables();
  // A disable without a matching enable, or a second one, finds its slot past the end or held by
  // another object and changes nothing.
  if (slot_ >= list.size() || list[slot_] != this) return;
  list[slot_] = list.back();
  // The moved object must learn its new index, or its own removal would fail the check above.
  // Disabling A in [A, B, C] leaves [C, B] with C at slot 0.
  list[slot_]->slot_ = slot_;
  list.pop_back();
}

// --- SpriteRenderer ---

Vec2 SpriteRenderer::effective_size() const {
  // One non-zero component is enough to take size as it stands; a zero in the other is not filled
  // in from the file.
  if (size.x != 0 || size.y != 0) return size;
  if (sprite.empty()) return {1, 1};
  Vec2 n = sprite_native_size(sprite);
  float ppu = pixels_per_unit > 0 ? pixels_per_unit : 100.0f;
  return {n.x / ppu, n.y / ppu};
}

Rect SpriteRenderer::world_bounds() const {
  Vec2 s = effective_size();
  const GameObject& go = game_object();
  // All four corners are transformed because under rotation any of them can be the extreme one.
  // The fill share is not considered, so the box covers the full picture.
  Vec3 c[4] = {go.transform_point({-pivot.x * s.x, -pivot.y * s.y, 0}),
               go.transform_point({(1 - pivot.x) * s.x, -pivot.y * s.y, 0}),
               go.transform_point({(1 - pivot.x) * s.x, (1 - pivot.y) * s.y, 0}),
               go.transform_point({-pivot.x * s.x, (1 - pivot.y) * s.y, 0})};
  return bounds_of(c, 4);
}

void SpriteRenderer::draw(Graphics& g, const Camera& camera) {
  Vec2 s = effective_size();
  const GameObject& go = game_object();
  // Corners top-left, top-right, bottom-right, bottom-left in local units (y up).
  float l = -pivot.x * s.x, r = (1 - pivot.x) * s.x, b = -pivot.y * s.y, t = (1 - pivot.y) * s.y;
  // A fill share ("_Fullnes") keeps the bottom of the picture up to that height.
  const float fill = shared_material ? shared_material->fill_share() : 1.0f;
  if (fill <= 0.0f) return;
  const float full_t = t;
  // Only the top edge moves: with b = -1, t = 1 and a fill of 0.25, the new top is -0.5.
  t = b + (t - b) * fill;
  Vec3 w[4] = {go.transform_point({l, t, 0}), go.transform_point({r, t, 0}), go.transform_point({r, b, 0}),
               go.transform_point({l, b, 0})};
  Vec2 px[4];
  for (int i = 0; i < 4; ++i) px[i] = camera.world_to_screen(w[i]);
  float pw = (px[1] - px[0]).length(), ph = (px[3] - px[0]).length();
  if (px[0].y == px[1].y && px[0].x == px[3].x) {
    // Upright: the drawing snaps each edge to whole pixels, so rasterise at that snapped size
    // and the copy needs no stretching.
    pw = std::fabs(std::round(px[1].x) - std::round(px[0].x));
    ph = std::fabs(std::round(px[3].y) - std::round(px[0].y));
  }
  if (fixed_raster && pw > 0 && ph > 0) {
    const float longer = std::max(pw, ph);
    // Doubling from 64 means nearby zoom levels ask for the same raster. A 300 by 150 quad gets
    // step 512 and is requested at 512 by 256, keeping its proportions.
    float step = 64;
    while (step < longer && step < float(max_raster)) step *= 2;
    const float k = step / longer;
    pw = std::round(pw * k);
    ph = std::round(ph * k);
  }
  if (fill < 1.0f) {
    // Rasterise at the whole picture's size; the quad shows its lower part.
    ph = ph / fill;
    if (px[0].y == px[1].y && px[0].x == px[3].x) ph = std::round(ph);
  }
  SDL_Texture* tex = g.textures().get(sprite, pw, ph);
  float u0 = flip_x ? 1.f : 0.f, u1 = 1.f - u0, v0 = flip_y ? 1.f : 0.f, v1 = 1.f - v0;
  if (fill < 1.0f) {
    // Texture rows run top to bottom: the shown part starts (1 − fill) down.
    const float cut = (full_t - t) / (full_t - b);
    // At a fill of 0.25 the cut is 0.75, so v runs from 0.75 to 1. Flipped, it runs from 0.25 to
    // 0, because the mirrored picture has its first rows at the bottom.
    v0 = flip_y ? 1.f - cut : cut;
  }
  const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  g.draw().quad(tex, px, uv, drawn_color(color));
  ++g.stats().sprites_drawn;
}

// --- SpriteShape ---

namespace {
// Twice the signed area of the triangle o, a, b: positive when it turns counter-clockwise with y
// up, zero when the points are in line.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool inside_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
  // Mixed signs mean outside. Zeros count for neither side, so a point on an edge is inside and
  // blocks an ear there.
  bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}
}  // namespace

std::vector<int> triangulate(const std::vector<Vec2>& poly) {
  std::vector<int> out;
  int n = int(poly.size());
  if (n < 3) return out;
  float area = 0;
  for (int i = 0; i < n; ++i) {
    const Vec2& a = poly[i];
    const Vec2& b = poly[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  std::vector<int> idx(n);
  // The sign of the summed area gives the winding. Clockwise outlines are walked backwards so that
  // a positive cross product marks a convex corner below; the stored values still index the
  // caller's points.
  for (int i = 0; i < n; ++i) idx[i] = area >= 0 ? i : n - 1 - i;  // counter-clockwise
  int guard = 0;
  while (idx.size() > 3 && guard++ < n * n) {
    bool cut = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
      if (cross(a, b, c) <= 0) continue;  // reflex corner
      bool ear = true;
      for (int j : idx) {
        if (j == ia || j == ib || j == ic) continue;
        if (inside_triangle(poly[j], a, b, c)) {
          ear = false;
          break;
        }
      }
      if (!ear) continue;
      out.insert(out.end(), {ia, ib, ic});
      idx.erase(idx.begin() + long(i));
      cut = true;
      // The search restarts after each cut, since the erase shifted the positions and gave two
      // corners new neighbours.
      break;
    }
    if (!cut) break;  // degenerate outline: give up on the rest rather than loop
  }
  // A counter-clockwise square 0, 1, 2, 3 first loses ear (3, 0, 1), and the remaining 1, 2, 3 are
  // added here. After giving up, more than three corners remain and only the ears already cut are
  // returned.
  if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

void SpriteShape::set_points(std::vector<Vec2> points) {
  points_ = std::move(points);
  // The indices refer to positions in points_, so both must be replaced together.
  triangles_ = triangulate(points_);
}

Rect SpriteShape::world_bounds() const {
  if (points_.empty()) return {};
  std::vector<Vec3> w;
  w.reserve(points_.size());
  for (Vec2 p : points_) w.push_back(game_object().transform_point(p));
  return bounds_of(w.data(), int(w.size()));
}

void SpriteShape::draw(Graphics& g, const Camera& camera) {
  if (triangles_.empty()) return;
  SDL_Texture* tex = fill_sprite.empty() ? nullptr : g.textures().get(fill_sprite, 256, 256);
  std::vector<SDL_Vertex> v;
  v.reserve(points_.size());
  SDL_Color c = to_sdl(drawn_color(color));
  float tile = tile_size > 0 ? tile_size : 1.0f;
  for (Vec2 p : points_) {
    Vec3 w = game_object().transform_point(p);
    Vec2 s = camera.world_to_screen(w);
    // Texture coordinates come from the world position, so the pattern stays fixed in the world
    // when the shape moves. With a tile of 2, world x = 5 gives u = 2.5. The y is negated because
    // texture rows run downwards.
    v.push_back(SDL_Vertex{SDL_FPoint{s.x, s.y}, c, SDL_FPoint{w.x / tile, -w.y / tile}});
  }
  g.draw().triangles(tex, v.data(), int(v.size()), triangles_.data(), int(triangles_.size()));
  ++g.stats().sprites_drawn;
}

}  // namespace eng
