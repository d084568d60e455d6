#pragma once
// Keeps its object across scene loads from its first frame on.
#include "engine/core/object.h"

namespace rh {

class DontDestroy : public eng::Component {
 public:
  void start() override;
};

}  // namespace rh
