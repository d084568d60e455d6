#pragma once
// On the loading screen: shows the route picture the map handed over, or removes its object
// when there is none.
#include "engine/core/object.h"

namespace rh {

class setTextureFromTransferData : public eng::Component {
 public:
  void start() override;
};

}  // namespace rh
