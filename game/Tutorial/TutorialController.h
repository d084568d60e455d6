#pragma once
// The tutorial's controller as the run meets it: the live controller (`Instance`, none while
// no tutorial object exists) and the request to show a slide. The slides themselves come with
// the tutorial; until then a request is only logged.
#include <cstdint>

#include "engine/core/object.h"

namespace rh {

class TutorialController : public eng::Component {
 public:
  static TutorialController* Instance;

  int32_t current_slide_id = 0;

  void awake() override;
  void on_destroy() override;
  // Shows the slide of that id when the tutorial is at it (negative ids at once; 0 ignored).
  virtual void SlideShow(int32_t id);
};

}  // namespace rh
