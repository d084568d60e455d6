#pragma once
// Splitting a simple polygon outline into convex pieces of at most `max_vertices` vertices
// (Box2D's polygons are convex with at most 8).
#include <vector>

#include "engine/core/math.h"

namespace eng {

// The outline may wind either way and need not be convex; repeated and collinear points are
// dropped. Each piece is counter-clockwise. An outline that crosses itself gives the pieces
// found before the crossing stopped the clipping (and false); fewer than three distinct points
// give none.
bool split_convex(const std::vector<Vec2>& outline, int max_vertices, std::vector<std::vector<Vec2>>& pieces);

// Twice the signed area (positive when counter-clockwise).
float twice_signed_area(const std::vector<Vec2>& points);

}  // namespace eng
