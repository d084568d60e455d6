#pragma once
// Registers a screen's advert buttons with the ads wrapper when the screen first runs.
#include <vector>

#include "engine/core/object.h"

namespace rh {

class ADSButtonsList : public eng::Component {
 public:
  std::vector<eng::Handle<eng::GameObject>> buttons;
  void start() override;
};

}  // namespace rh
