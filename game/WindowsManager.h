#pragma once
// At most one window of a set open: each frame the first open window in the list stays open
// and every later open one is closed.
#include <vector>

#include "engine/core/object.h"

namespace rh {

class WindowsManager : public eng::Component {
 public:
  std::vector<eng::Handle<eng::GameObject>> windows;
  void update() override;
};

}  // namespace rh
