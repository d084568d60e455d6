#pragma once
// An object that exists only on some platforms: active when the running platform ("Linux"
// here) is in the list, inactive otherwise.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace rh {

class OnlyPlatformObject : public eng::Component {
 public:
  std::vector<std::string> OnlyPlatform;
  void awake() override;
};

}  // namespace rh
