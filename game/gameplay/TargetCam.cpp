/*
 * Moves the camera's point toward its target, one step per frame.
 */
#include "game/gameplay/TargetCam.h"

#include "engine/core/world.h"

namespace rh {

void TargetCam::follow(float dt) {
  eng::GameObject* t = target.get();
  if (!t) return;
  const eng::Vec3 p = game_object().position();
  const eng::Vec3 q = t->position();
  eng::Vec3 next;
  if (nonSmooth) {
    next = q;
  } else if (useLerp) {
    // The clamp prevents overshoot: at speed 3 a 0.5 s frame gives 1.5, cut to 1, and lands on the
    // target.
    next = p + (q - p) * eng::clamp01(dt * speed);
  } else if (useSmoothDump) {
    next = eng::smooth_damp(p, q, velocity, smoothTime, maxSpeed, dt);
  } else {
    const eng::Vec3 d = q - p;
    const float len = d.length();
    // Landing within 0.01 also avoids dividing by zero.
    next = len <= 0.01f ? q : p + d * (0.01f / len);
  }
  game_object().set_position(next);
}

void TargetCam::update() { follow(eng::time().delta_time); }

}  // namespace rh
