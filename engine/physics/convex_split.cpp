#include "engine/physics/convex_split.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Strictly inside triangle abc (counter-clockwise), or on its open edges.
bool in_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Drops repeats and points on the line through their neighbours.
std::vector<Vec2> clean(std::vector<Vec2> pts, float eps) {
  bool changed = true;
  while (changed && pts.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
      Vec2 prev = pts[(i + pts.size() - 1) % pts.size()];
      Vec2 next = pts[(i + 1) % pts.size()];
      Vec2 p = pts[i];
      float scale = std::max((next - prev).length(), 1e-12f);
      if ((p - prev).sqr_length() <= eps * eps || std::fabs(cross(prev, p, next)) / scale <= eps * 0.1f) {
        pts.erase(pts.begin() + long(i));
        changed = true;
        --i;
      }
    }
  }
  return pts;
}

bool convex_ccw(const std::vector<int>& poly, const std::vector<Vec2>& v) {
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i)
    if (cross(v[poly[i]], v[poly[(i + 1) % n]], v[poly[(i + 2) % n]]) < -1e-7f) return false;
  return true;
}

// Counter-clockwise polygons with no point on a straight run (what Box2D's hull keeps).
int corner_count(const std::vector<int>& poly, const std::vector<Vec2>& v) {
  const size_t n = poly.size();
  int corners = 0;
  for (size_t i = 0; i < n; ++i)
    if (std::fabs(cross(v[poly[(i + n - 1) % n]], v[poly[i]], v[poly[(i + 1) % n]])) > 1e-7f) ++corners;
  return corners;
}

}  // namespace

float twice_signed_area(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2& u = p[i];
    const Vec2& w = p[(i + 1) % p.size()];
    a += u.x * w.y - w.x * u.y;
  }
  return a;
}

bool split_convex(const std::vector<Vec2>& outline, int max_vertices, std::vector<std::vector<Vec2>>& pieces) {
  pieces.clear();
  max_vertices = std::max(3, max_vertices);
  float extent = 0;
  for (auto p : outline) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
  std::vector<Vec2> v = clean(outline, std::max(1e-6f, extent * 1e-6f));
  if (v.size() < 3) return false;
  if (twice_signed_area(v) < 0) std::reverse(v.begin(), v.end());

  // 1. Ear clipping into triangles (indices into v).
  std::vector<std::vector<int>> polys;
  std::vector<int> ring(v.size());
  for (size_t i = 0; i < v.size(); ++i) ring[i] = int(i);
  bool complete = true;
  while (ring.size() > 3) {
    bool clipped = false;
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
      int a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
      if (cross(v[a], v[b], v[c]) <= 0) continue;  // reflex or flat: not an ear
      bool blocked = false;
      for (int k : ring) {
        if (k == a || k == b || k == c) continue;
        if (in_triangle(v[k], v[a], v[b], v[c])) {
          blocked = true;
          break;
        }
      }
      if (blocked) continue;
      polys.push_back({a, b, c});
      ring.erase(ring.begin() + long(i));
      clipped = true;
      break;
    }
    if (!clipped) {
      complete = false;  // crossing outline: keep what was found
      break;
    }
  }
  if (complete && ring.size() == 3 && cross(v[ring[0]], v[ring[1]], v[ring[2]]) > 0) polys.push_back(ring);

  // 2. Merge neighbours across their shared diagonal while the union stays convex and small.
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t p = 0; p < polys.size() && !merged; ++p) {
      for (size_t q = p + 1; q < polys.size() && !merged; ++q) {
        const auto& P = polys[p];
        const auto& Q = polys[q];
        for (size_t i = 0; i < P.size() && !merged; ++i) {
          int u = P[i], w = P[(i + 1) % P.size()];
          // Q must hold the same edge the other way round: w then u.
          auto it = std::find(Q.begin(), Q.end(), w);
          if (it == Q.end()) continue;
          size_t j = size_t(it - Q.begin());
          if (Q[(j + 1) % Q.size()] != u) continue;
          // P from w round to u, then Q's points strictly between u and w.
          std::vector<int> joined;
          for (size_t k = 0; k < P.size(); ++k) joined.push_back(P[(i + 1 + k) % P.size()]);
          for (size_t k = 2; k < Q.size(); ++k) joined.push_back(Q[(j + k) % Q.size()]);
          if (!convex_ccw(joined, v) || corner_count(joined, v) > max_vertices) continue;
          polys[p] = std::move(joined);
          polys.erase(polys.begin() + long(q));
          merged = true;
        }
      }
    }
  }

  for (auto& poly : polys) {
    std::vector<Vec2> piece;
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
      // Points on a straight run add nothing (and would count against the limit).
      if (std::fabs(cross(v[poly[(i + n - 1) % n]], v[poly[i]], v[poly[(i + 1) % n]])) <= 1e-7f) continue;
      piece.push_back(v[poly[i]]);
    }
    if (piece.size() >= 3) pieces.push_back(std::move(piece));
  }
  return complete;
}

}  // namespace eng
