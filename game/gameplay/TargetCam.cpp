#include "game/gameplay/TargetCam.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace rh {

eng::Vec3 smooth_damp(eng::Vec3 from, eng::Vec3 to, eng::Vec3& velocity, float smoothTime, float maxSpeed, float dt) {
  // The spring's exact solution approximated by the Padé form of exp(-omega dt); the change is
  // capped so that the point never moves faster than maxSpeed, and it never overshoots.
  smoothTime = std::max(0.0001f, smoothTime);
  if (dt <= 0) return from;
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  eng::Vec3 change = from - to;
  const float maxChange = maxSpeed * smoothTime;
  const float len = change.length();
  if (len > maxChange && len > 0) change = change * (maxChange / len);
  const eng::Vec3 goal = from - change;
  const eng::Vec3 temp = (velocity + change * omega) * dt;
  velocity = (velocity - temp * omega) * e;
  eng::Vec3 out = goal + (change + temp) * e;
  const eng::Vec3 toGoal = to - from;
  const eng::Vec3 toOut = out - to;
  if (toGoal.x * toOut.x + toGoal.y * toOut.y + toGoal.z * toOut.z > 0) {  // passed the target
    out = to;
    velocity = (out - to) * (1.0f / dt);
  }
  return out;
}

void TargetCam::follow(float dt) {
  eng::GameObject* t = target.get();
  if (!t) return;
  const eng::Vec3 p = game_object().position();
  const eng::Vec3 q = t->position();
  eng::Vec3 next;
  if (nonSmooth) {
    next = q;
  } else if (useLerp) {
    next = p + (q - p) * eng::clamp01(dt * speed);
  } else if (useSmoothDump) {
    next = smooth_damp(p, q, velocity, smoothTime, maxSpeed, dt);
  } else {
    const eng::Vec3 d = q - p;
    const float len = d.length();
    next = len <= 0.01f ? q : p + d * (0.01f / len);
  }
  game_object().set_position(next);
}

void TargetCam::update() { follow(eng::time().delta_time); }

}  // namespace rh
