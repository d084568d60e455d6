/*
 * Works out a chunk's entry, exit, size and slope from its road line, and interpolates the road's
 * height at a given x. derive() must run before the derived members are used, and again after the
 * data changes.
 */
#include "game/gameplay/Generator_random_location/Chunk_sprite.h"

#include <algorithm>
#include <cmath>

namespace rh {

float ascent_angle(eng::Vec3 from, eng::Vec3 to) {
  float dx = to.x - from.x, dy = to.y - from.y;
  float len = std::sqrt(dx * dx + dy * dy);
  // Points that coincide have no direction, and dividing by len would fail.
  if (len < 1e-15f) return 0;
  // The unsigned angle against the x axis, signed by the direction of the rise.
  float a = std::acos(std::clamp(dx / len, -1.0f, 1.0f)) * eng::kRad2Deg;
  if (to.y < from.y) a = -a;
  // For example, the vector (-10, 1) measures about 174.3 degrees and becomes -5.7.
  if (a > 12) a -= 180;
  return a;
}

bool Chunk_sprite::derive() {
  // Clearing first keeps a failed call from leaving results of an earlier one.
  inputPoint = outputPoint = UpPoint = DownPoint = {};
  ascentAngle = width = height = height_sprite = 0;
  if (kind == "Chunk_sprite")
    chunk_kind = Chunk_kind::Chunk_sprite;
  else if (kind == "Chunk_shape")
    chunk_kind = Chunk_kind::Chunk_shape;
  else if (kind == "Bridge")
    chunk_kind = Chunk_kind::Bridge;
  else if (kind == "Tonnel")
    chunk_kind = Chunk_kind::Tonnel;
  else
    return false;
  if (road.size() < 2) return false;
  inputPoint = eng::Vec3(road.front());
  outputPoint = eng::Vec3(road.back());
  width = std::fabs(outputPoint.x - inputPoint.x);
  if (chunk_kind == Chunk_kind::Chunk_sprite && sprite_size.x > 0) width = PercentLayer * std::fabs(sprite_size.x);
  height_sprite = PercentLayer * sprite_size.y;
  // This comes before height and slope because the slope uses the moved x values. A sprite 20 wide
  // at 0.995 gives a width of 19.9 and ends at -9.95 and 9.95.
  if (isAutoWidthPointSet) {
    inputPoint.x = -width / 2;
    outputPoint.x = width / 2;
  }
  height = outputPoint.y - inputPoint.y;
  ascentAngle = ascent_angle(inputPoint, outputPoint);
  UpPoint = {0, road_y(0), 0};
  DownPoint = {0, UpPoint.y - ground_depth, 0};
  return true;
}

float Chunk_sprite::road_y(float x) const {
  if (road.empty()) return 0;
  if (x <= road.front().x) return road.front().y;
  for (size_t i = 1; i < road.size(); ++i) {
    if (x <= road[i].x) {
      float span = road[i].x - road[i - 1].x;
      float t = span > 0 ? (x - road[i - 1].x) / span : 1;
      return road[i - 1].y + (road[i].y - road[i - 1].y) * t;
    }
  }
  return road.back().y;
}

}  // namespace rh
