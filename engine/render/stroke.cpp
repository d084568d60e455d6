/*
 * Draws a line through a list of points as untextured quads, one per segment or one per dash.
 * Points go through the object's transform and the camera first, so width, dash and gap are scaled
 * to pixels and the pattern is measured along the line on screen.
 */
#include "engine/render/stroke.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"

namespace eng {

void StrokeRenderer::set_points(std::vector<Vec2> points) { points_ = std::move(points); }

float StrokeRenderer::length() const {
  float sum = 0;
  for (size_t i = 1; i < points_.size(); ++i) sum += (points_[i] - points_[i - 1]).length();
  return sum;
}

Rect StrokeRenderer::world_bounds() const {
  if (points_.empty()) return {};
  const GameObject& go = game_object();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Vec2 p : points_) {
    Vec3 w = go.transform_point({p.x, p.y, 0});
    x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
  }
  // The larger axis scale is used, so uneven scaling cannot make the margin too thin.
  float h = width * 0.5f * std::max(go.lossy_scale().x, go.lossy_scale().y);
  // Never empty (empty bounds mean "always drawn").
  return {x0 - h, y0 - h, std::max(x1 - x0 + 2 * h, 1e-4f), std::max(y1 - y0 + 2 * h, 1e-4f)};
}

void StrokeRenderer::draw(Graphics& g, const Camera& camera) {
  if (points_.size() < 2 || width <= 0) return;
  const GameObject& go = game_object();
  std::vector<Vec2> px;
  px.reserve(points_.size());
  for (Vec2 p : points_) px.push_back(camera.world_to_screen(go.transform_point({p.x, p.y, 0})));
  const float ppu = camera.pixels_per_unit() * std::max(go.lossy_scale().x, go.lossy_scale().y);
  // At least half a pixel each side keeps a distant stroke one pixel wide.
  const float half = std::max(width * ppu * 0.5f, 0.5f);
  const float dash_px = dash * ppu, gap_px = gap * ppu;
  const bool dotted = dash_px > 0.5f && gap_px > 0;
  const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  auto piece = [&](Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    float len = d.length();
    if (len <= 1e-4f) return;
    Vec2 n{-d.y / len * half, d.x / len * half};
    // Solid pieces reach past both ends by a quarter of the width to cover the notch at bends: 2
    // pixels for a width of 8. Dashes are not lengthened, which would eat into the gaps.
    Vec2 t{d.x / len * (dotted ? 0 : half * 0.5f), d.y / len * (dotted ? 0 : half * 0.5f)};
    Vec2 c[4] = {a - t + n, b + t + n, b + t - n, a - t - n};
    g.draw().quad(nullptr, c, uv, color);
  };
  // Survives from segment to segment. With dash 6 and gap 4, an 8 pixel segment ends at phase 8,
  // so the next one starts with the last 2 pixels of gap.
  float phase = 0;  // distance into the current dash + gap period
  for (size_t i = 1; i < px.size(); ++i) {
    Vec2 a = px[i - 1], b = px[i];
    if (!dotted) {
      piece(a, b);
      continue;
    }
    float len = (b - a).length();
    if (len <= 1e-4f) continue;
    Vec2 dir = (b - a) * (1.0f / len);
    // Dashes along the segment, the pattern carried over from the one before.
    const float period = dash_px + gap_px;
    float s = 0;
    for (int guard = 0; s < len && guard < 100000; ++guard) {
      if (phase < dash_px) {
        const float e = std::min(len, s + (dash_px - phase));
        piece(a + dir * s, a + dir * e);
        phase += e - s;
        s = e;
      } else {
        const float e = std::min(len, s + (period - phase));
        phase += e - s;
        s = e;
      }
      // Float sums may stop just short of a boundary; snapping within 0.01 pixel avoids a sliver
      // step and starts the next dash cleanly.
      if (phase >= period - 0.01f) phase = 0;
      else if (s < len && phase < dash_px && dash_px - phase < 0.01f) phase = dash_px;  // rounding: no empty dash
    }
  }
  // Counts the whole stroke once, however many quads it took.
  ++g.stats().sprites_drawn;
}

}  // namespace eng
