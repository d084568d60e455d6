#pragma once
// Developer helper that slides its object sideways with the mouse: the right button starts and
// stops the move; while moving, the object sits at the mouse's horizontal offset from where the
// move started (times `sensitive`), otherwise at its parent's origin.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace rh {

class move_mause_obj : public eng::Component {
 public:
  float sensitive = 1.0f;
  bool isMove = false;
  eng::Vec3 start_click{};
  eng::Vec3 pos{};

  void update() override;
};

}  // namespace rh
