#pragma once
// Developer switch that hides the whole UI for clean screenshots: a third finger touching down
// or the middle mouse button toggles the canvas (the open scene's first canvas when none is
// set). Kept across scene loads.
#include "engine/core/object.h"

namespace rh {

class CanvasDisabler : public eng::Component {
 public:
  eng::Handle<eng::GameObject> Canvas;

  void awake() override;
  void update() override;
  void toggle();

 private:
  int last_pressed_ = 0;
};

}  // namespace rh
