#pragma once
// The splash trigger of a swamp valley. For now only what the track generator sets: the one
// general splash of a valley and its width. The train's contact effects fill the rest.
#include "engine/core/object.h"

namespace rh {

class SwampWaterSplash : public eng::Component {
 public:
  bool isGenereal = false;
  float width = 0;  // of its box collider
};

}  // namespace rh
