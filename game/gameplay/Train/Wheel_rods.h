#pragma once
// The coupling rods of a locomotive's wheels, moved from the wheels' turn (no animator): each
// rod joins the crank pins of two neighbouring wheels, so it circles with them and stays level
// while they turn together. Runs after the physics has written the wheels' places.
#include <vector>

#include "engine/core/object.h"

namespace eng {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace eng

namespace rh {

class Wheel_rods : public eng::Component {
 public:
  std::vector<eng::Handle<eng::GameObject>> wheels;  // in order along the body
  std::vector<eng::Handle<eng::GameObject>> rods;    // rods[i] joins wheels[i] and wheels[i + 1]
  float crank = 0.25f;                                // crank pin's distance from the wheel centre

  void late_update() override;
};

}  // namespace rh
