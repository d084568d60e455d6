#include "game/Utils.h"

#include <cmath>

// This file is built with -ffp-contract=off: remap's multiply and add must stay two roundings.

namespace rh {

float Utils::remap(float aLow, float aHigh, float bLow, float bHigh, float value) {
  float t = 0.0f;
  if (aLow != aHigh) {
    t = (value - aLow) / (aHigh - aLow);
    if (t > 1.0f) t = 1.0f;
    if (t < 0.0f) t = 0.0f;
  }
  return (bHigh - bLow) * t + bLow;
}

bool Utils::ColorEquales(const eng::Color& a, const eng::Color& b) {
  const float eps = 0.01f;
  return std::fabs(a.r - b.r) < eps && std::fabs(a.g - b.g) < eps && std::fabs(a.b - b.b) < eps &&
         std::fabs(a.a - b.a) < eps;
}

float Utils::calcDist(const std::vector<const StationPosition*>& sts) {
  float sum = 0.0f;
  const StationPosition* previous = nullptr;
  for (const StationPosition* s : sts) {
    if (!s) continue;  // a station gone from the map adds nothing
    if (previous) sum += eng::Vec3::distance(s->station_world_position(), previous->station_world_position());
    previous = s;
  }
  return sum;
}

bool Utils::isIos14_5() { return true; }

int Utils::CompareVersions(const std::string&, const std::string&) { return 0; }

}  // namespace rh
