/*
 * Steers the camera's object toward its target, with one spring per axis, and writes the lens to
 * the Camera beside it. Both late_update and outside callers end in update_rig(dt), while
 * force_position bypasses the spring.
 */
#include "engine/render/follow_camera.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace eng {

Vec2 FollowCamera::desired_position() const {
  if (GameObject* t = target.get()) return t->position().xy() + offset;
  return game_object().position().xy();
}

void FollowCamera::apply_lens() {
  if (Camera* cam = get_component<Camera>()) {
    if (orthographic_size > 0.0f) cam->orthographic_size = orthographic_size;
    if (aspect > 0.0f) cam->aspect = aspect;
  }
}

void FollowCamera::force_position(Vec2 position) {
  Vec3 p = game_object().position();
  game_object().set_position({position.x, position.y, p.z});
  velocity_ = {0, 0};
  apply_lens();
}

void FollowCamera::snap_to_target() { force_position(desired_position()); }

void FollowCamera::update_rig(float dt) {
  apply_lens();
  // The lens is applied before this return, so a rig without a target still zooms; its position
  // and velocity_ stay as they were.
  if (!target.get()) return;
  const Vec2 want = desired_position();
  Vec3 p = game_object().position();
  auto axis = [&](float current, float goal, float& velocity, float smooth_time) {
    if (smooth_time <= 0.0f) {
      // Clearing the velocity keeps a later change to a positive smooth time from starting with
      // old motion.
      velocity = 0.0f;
      return goal;
    }
    return smooth_damp(current, goal, velocity, smooth_time, max_speed, dt);
  };
  p.x = axis(p.x, want.x, velocity_.x, damping.x);
  p.y = axis(p.y, want.y, velocity_.y, damping.y);
  game_object().set_position(p);
}

void FollowCamera::update_rig() { update_rig(world().time().delta_time); }

void FollowCamera::late_update() {
  if (!update_on_request) update_rig();
}

}  // namespace eng
