#pragma once
// The follow-camera rig: a component on the camera's object (the main camera of the run, the
// map, the garage) that keeps a target in frame. Each step it moves its object toward
// target position + offset with a critically damped spring per axis, and hands its lens
// (orthographic size, aspect) to the Camera on the same object.
//
//   auto* rig = camera_object->add_component<eng::FollowCamera>();
//   rig->target = locomotive;          // weak: a destroyed target leaves the camera where it is
//   rig->offset = {4, 1.5f};           // the target sits left of and below the view's centre
//   rig->damping = {0.4f, 0.8f};       // seconds to catch up, per axis (0: follows rigidly)
//   rig->force_position(p);            // jump (a restart, a teleport): no spring motion carries over
//
// The rig steps in late_update by the frame's game time (it stands still while the game is
// paused). With update_on_request set it moves only when update_rig() is called: the track's
// scenery does that after moving its layers, so the layers and the camera agree each frame.
#include <limits>

#include "engine/core/object.h"

namespace eng {

class Camera;

class FollowCamera : public Component {
 public:
  Handle<GameObject> target;
  Vec2 offset{0, 0};              // framing: target + offset is the view's centre
  float orthographic_size = 5.0f; // the lens, applied to the camera on every step
  float aspect = 0.0f;            // 0 keeps the camera's own (its viewport's shape)
  Vec2 damping{0.5f, 0.5f};       // smooth time in seconds per axis; 0 follows rigidly
  float max_speed = std::numeric_limits<float>::infinity();  // world units a second, per axis
  bool update_on_request = false;

  // The point the rig is heading for (its own position when it has no target).
  Vec2 desired_position() const;
  // Puts the camera at `position` (x, y; its z is kept) now and stops the spring.
  void force_position(Vec2 position);
  // Puts the camera on target + offset now.
  void snap_to_target();
  // One step of `dt` seconds of game time.
  void update_rig(float dt);
  // One step of the current frame's game time (the request of the scenery).
  void update_rig();
  Vec2 velocity() const { return velocity_; }

  void late_update() override;

 private:
  void apply_lens();
  Vec2 velocity_{0, 0};
};

}  // namespace eng
