#pragma once
// Developer button between 60 and 30 frames a second; it also swaps the quality level between
// 2 and 3.
#include "engine/core/object.h"

namespace rh {

class ToggleVsync : public eng::Component {
 public:
  bool is30fps = false;
  void ToogleVsync();
};

}  // namespace rh
