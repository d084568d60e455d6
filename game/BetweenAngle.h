#pragma once
// Turns its object halfway between two others each frame, along the shorter way round.
#include "engine/core/object.h"

namespace rh {

class BetweenAngle : public eng::Component {
 public:
  eng::Handle<eng::GameObject> Transform1, Transform2;
  void update() override;
  // The rotation halfway from a to b (degrees), the shorter way round.
  static float halfway(float a, float b);
};

}  // namespace rh
