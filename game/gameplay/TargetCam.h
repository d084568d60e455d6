#pragma once
// The point the driving camera follows. The locomotive points `target` at itself, a car, its
// second body or the tow; each frame this object moves toward it by the first rule switched
// on: a jump (`nonSmooth`), a share of the distance (`useLerp`, speed × dt), a critically
// damped smooth-damp (`useSmoothDump`), or 0.01 units a frame. Without a target the frame is
// skipped.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace rh {

class TargetCam : public eng::Component {
 public:
  eng::Handle<eng::GameObject> target;
  bool nonSmooth = false;
  bool useLerp = true;
  float speed = 3.0f;
  bool useSmoothDump = true;
  float smoothTime = 1.0f;
  float maxSpeed = 10.0f;
  eng::Vec3 velocity{};

  void update() override;
  // One follow step of dt seconds (what update runs).
  void follow(float dt);
};

}  // namespace rh
