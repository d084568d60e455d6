/*
 * Builds the mesh of a line graph from stored points. setGraph copies the points and scale and
 * marks the graphic dirty; populate_mesh later maps each point and hands neighbouring pairs to
 * addSegment. A non-empty Recomend switches it to drawing just the stretches above that curve,
 * with kBreak in prev marking where the line is interrupted.
 */
#include "game/gameplay/UI/GraphRenderUI.h"

#include <cmath>

namespace rh {

namespace {

bool finite(eng::Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The unsigned angle between a and b in degrees (0 when either has no length).
float unsigned_angle(eng::Vec2 a, eng::Vec2 b) {
  float la = std::sqrt(a.x * a.x + a.y * a.y), lb = std::sqrt(b.x * b.x + b.y * b.y);
  float den = la * lb;
  if (den < 1e-15f) return 0.0f;
  float c = (a.x * b.x + a.y * b.y) / den;
  // Rounding can push the cosine slightly past 1, where acos would return NaN.
  c = std::fmax(-1.0f, std::fmin(1.0f, c));
  return std::acos(c) * eng::kRad2Deg;
}

}  // namespace

void GraphRenderUI::setGraph(const std::vector<eng::Vec2>& pts, float thick, float kx, float ky, float offsetX,
                             float offsetY) {
  points = pts;
  Recomend.clear();
  thickness = thick;
  kX = kx;
  kY = ky;
  ofX = offsetX;
  ofY = offsetY;
  set_dirty();
}

void GraphRenderUI::setGraph(const std::vector<eng::Vec2>& pts, const std::vector<eng::Vec2>& recomend, float thick,
                             float kx, float ky, float offsetX, float offsetY) {
  setGraph(pts, thick, kx, ky, offsetX, offsetY);
  // Set after the call above, which clears the list.
  Recomend = recomend;
}

std::vector<eng::Vec2>& GraphRenderUI::scalePath(std::vector<eng::Vec2>& pts, const Graph_scale& s) {
  for (eng::Vec2& p : pts) p = {(p.x + s.ofX) * s.kX, (p.y + s.ofY) * s.kY};
  return pts;
}

void GraphRenderUI::addSegment(eng::UiMesh& m, eng::Vec2 p1, eng::Vec2 p2, float thick, eng::Color c) {
  // theta: the angle between the segment (pointing back at p1) and up; for a segment of no
  // length it is 0.
  float theta = unsigned_angle(p1 - p2, {0.0f, 1.0f});
  float phi = theta - 90.0f;
  // For points running left to right, cs lies across the segment and cs2 along it. A level segment
  // has theta 90 and phi 0, giving cs = (0, thick) and cs2 = (thick, 0): a band 2 * thick high
  // with a pointed cap at each end.
  eng::Vec2 cs{std::cos(theta * eng::kDeg2Rad) * thick, std::sin(theta * eng::kDeg2Rad) * thick};
  eng::Vec2 cs2{std::cos(phi * eng::kDeg2Rad) * thick, std::sin(phi * eng::kDeg2Rad) * thick};
  int v1 = m.add_vertex(p1 + cs, c);
  int v2 = m.add_vertex(p1 - cs, c);
  int v3 = m.add_vertex(p2 + cs, c);
  int v4 = m.add_vertex(p2 - cs, c);
  int v5 = m.add_vertex(p2 + cs2, c);
  int v6 = m.add_vertex(p1 - cs2, c);
  m.add_triangle(v1, v2, v6);
  m.add_triangle(v3, v4, v2);
  m.add_triangle(v1, v2, v3);
  m.add_triangle(v3, v4, v5);
}

void GraphRenderUI::populate_mesh(eng::UiMesh& m, eng::Vec2 size) {
  width = size.x;
  height = size.y;
  if (points.empty()) return;
  const eng::Color c = color;
  if (Recomend.empty()) {
    eng::Vec2 prev = map(points[0]);
    for (size_t i = 1; i < points.size(); ++i) {
      eng::Vec2 p = map(points[i]);
      if (finite(prev) && finite(p)) addSegment(m, prev, p, thickness, c);
      // Kept even when p is not finite, so the segments on both sides of such a point are skipped.
      prev = p;
    }
    return;
  }
  // Point 0 is not compared with the recommendation; if finite, it serves as the start of a
  // segment to point 1.
  eng::Vec2 prev = map(points[0]);
  if (!finite(prev)) prev = kBreak;
  for (size_t i = 1; i < points.size(); ++i) {
    eng::Vec2 p = map(points[i]);
    bool drawn = i < Recomend.size() && finite(p);
    if (drawn) {
      eng::Vec2 r = map(Recomend[i]);
      // Both heights are compared after mapping, and equal heights count as not above.
      drawn = std::isfinite(r.y) && p.y > r.y;
    }
    if (!drawn) {
      prev = kBreak;
      continue;
    }
    // After a break the segment starts and ends at p, which addSegment turns into a small diamond,
    // so a lone point above the curve still shows.
    eng::Vec2 from = prev == kBreak ? p : prev;
    addSegment(m, from, p, thickness * 2.0f, c);
    prev = p;
  }
}

}  // namespace rh
