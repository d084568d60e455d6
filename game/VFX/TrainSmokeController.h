#pragma once
// The locomotive's smoke. For now only the switch the tunnel mouths set; the smoke effect fills
// the rest of this class.
#include "engine/core/object.h"

namespace rh {

class TrainSmokeController : public eng::Component {
 public:
  bool active = true;
};

}  // namespace rh
