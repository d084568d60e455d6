#include "engine/core/math.h"

#include <algorithm>

namespace eng {

namespace {

// The spring of a smooth time: its stiffness omega and its decay over one step of dt,
// exp(-omega dt) to a few parts in a thousand.
struct Spring {
  float smooth_time, omega, decay;
};
Spring spring_for(float smooth_time, float dt) {
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time, x = omega * dt;
  return {smooth_time, omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

}  // namespace

float smooth_damp(float current, float target, float& velocity, float smooth_time, float max_speed, float dt) {
  if (!(dt > 0.0f)) return current;
  const auto [time, omega, decay] = spring_for(smooth_time, dt);
  const float wanted = target;
  const float max_change = max_speed * time;
  const float change = clampf(current - target, -max_change, max_change);
  target = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never past the target.
  if ((wanted - current > 0.0f) == (out > wanted)) {
    out = wanted;
    velocity = 0.0f;
  }
  return out;
}

Vec3 smooth_damp(Vec3 current, Vec3 target, Vec3& velocity, float smooth_time, float max_speed, float dt) {
  if (!(dt > 0.0f)) return current;
  const auto [time, omega, decay] = spring_for(smooth_time, dt);
  const Vec3 wanted = target;
  Vec3 change = current - target;
  const float max_change = max_speed * time;
  const float len = change.length();
  if (len > max_change && len > 0.0f) change = change * (max_change / len);
  target = current - change;
  const Vec3 temp = (velocity + change * omega) * dt;
  velocity = (velocity - temp * omega) * decay;
  Vec3 out = target + (change + temp) * decay;
  // Never past the target: the move would carry it beyond the point it was heading for.
  const Vec3 to_wanted = wanted - current, beyond = out - wanted;
  if (to_wanted.x * beyond.x + to_wanted.y * beyond.y + to_wanted.z * beyond.z > 0.0f) {
    out = wanted;
    velocity = {};
  }
  return out;
}

}  // namespace eng
