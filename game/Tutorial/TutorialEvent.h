#pragma once
// Put on an object a tutorial slide waits for: a click on it (or, with `click` off, a press)
// raises onClick with the slide's id.
#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/events.h"

namespace rh {

class TutorialEvent : public eng::Component, public eng::IPointerClickHandler, public eng::IPointerDownHandler {
 public:
  int32_t slide_id = 0;
  bool click = true;
  eng::Event<int32_t> onClick;

  void on_pointer_click(eng::PointerEventData&) override {
    if (click) onClick.raise(slide_id);
  }
  void on_pointer_down(eng::PointerEventData&) override {
    if (!click) onClick.raise(slide_id);
  }
};

}  // namespace rh
