#pragma once
// A 2D trigger that wakes the bodies entering it and puts to sleep those leaving it, so that
// bodies far from the train cost no physics time.
#include "engine/core/object.h"

namespace rh {

class Trigger_optimizator : public eng::Component {
 public:
  void on_trigger_enter(eng::Collider2D& other) override;
  void on_trigger_exit(eng::Collider2D& other) override;
};

}  // namespace rh
