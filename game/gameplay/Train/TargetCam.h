#pragma once
// What the follow camera looks at during a run: an object that follows its target (a body of
// the train) each frame. The camera buttons change the target. The camera's smoothing and
// contact effects grow in this class.
#include "engine/core/object.h"

namespace rh {

class TargetCam : public eng::Component {
 public:
  eng::Handle<eng::GameObject> target;

  void late_update() override {
    if (target) game_object().set_position(target->position());
  }
};

}  // namespace rh
