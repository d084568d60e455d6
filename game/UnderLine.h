#pragma once
// A line under a text, placed once when the component first runs.
#include "engine/core/object.h"

namespace rh {

class UnderLine : public eng::Component {
 public:
  float Thinckness = 1;
  float VerticalOffset = 0;
  eng::Handle<eng::GameObject> Underline;

  void start() override;
};

}  // namespace rh
