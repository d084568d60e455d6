#pragma once
// World-space UI: keeps a UI element over a point of the world as one camera sees it, and
// scales it with the camera's zoom (reference_size / orthographic size, clamped), so labels,
// bars and icons move and zoom with the map. Runs in late_update, after the camera has moved.
#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace eng {

class WorldAnchor : public Component {
 public:
  Handle<GameObject> target;  // the world object followed (or `point` when empty)
  Vec3 point{};
  Vec2 offset{};              // world units from the target
  Handle<Camera> camera;      // the main camera when empty
  float reference_size = 0;   // the orthographic size at which the element has scale 1; 0: never scaled
  Vec2 scale_limits{0.45f, 1.5f};

  void late_update() override { place(); }
  void place();
};

}  // namespace eng
