#pragma once
// A flexible corrugated connector (bellows) between two moving bodies: its pieces sit evenly
// between the two ends, sag or bulge by up to maxHeight in the middle as the ends tilt against
// each other, and turn gradually from the left end's angle to the right end's. Each frame.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace rh {

class GofraDual : public eng::Component {
 public:
  eng::Handle<eng::GameObject> leftPart, rightPart;
  std::vector<eng::Handle<eng::GameObject>> parts;  // left to right
  float maxDistance = 0;
  float maxHeight = 0.2f;
  // working values
  float maxDistanceOnePart = 0;
  eng::Vec2 nap, pos, offset;
  float angle = 0, deltaAngle = 0, leftAngle = 0, rightAngle = 0;

  static float remapAngle(float a) { return a > 180 ? a - 360 : a; }
  void update() override;
};

}  // namespace rh
