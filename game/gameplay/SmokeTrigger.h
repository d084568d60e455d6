#pragma once
// A tunnel mouth's trigger area: the locomotive's smoke and lights by the direction of travel,
// the camera moved to the front of the train, and the train manager's camera buttons shown or
// hidden (a tow locomotive passing leaves them as they are).
#include <string>

#include "engine/core/object.h"
#include "engine/physics/physics2d.h"

namespace rh {

class Train_controller;

class SmokeTrigger : public eng::Component {
 public:
  bool activeSmoke = true;
  bool activeLight = false;
  std::string tag_activation = "Train_body";

  void on_trigger_enter(eng::Collider2D& other) override { passed(other); }
  void on_trigger_exit(eng::Collider2D& other) override { passed(other); }
  // A collider with `tag` moving at vx, belonging to the locomotive `own` (none: not part of a
  // locomotive). Tests call it directly.
  void passed_with(const std::string& tag, float vx, const Train_controller* own = nullptr);

 private:
  void passed(eng::Collider2D& other);
};

}  // namespace rh
