#pragma once
// Click sounds of a button: each press makes a short sound object (the "unavailable" sound for
// a button that is not interactable), at most one per delayClick seconds of real time.
#include <limits>

#include "engine/audio/audio.h"
#include "engine/ui/events.h"
#include "engine/ui/selectable.h"

namespace rh {

class AudioShot : public eng::Component, public eng::IPointerDownHandler {
 public:
  // What a sound object is made from.
  struct SoundTemplate {
    eng::ClipRef clip;
    float volume = 1;
  };
  SoundTemplate clickSound{eng::clip("click"), 1.0f};
  SoundTemplate unavailableSound{eng::clip("click_unavailable"), 1.0f};
  eng::Handle<eng::Button> button;
  float delayClick = 0.5f;
  float lastClick = -std::numeric_limits<float>::infinity();

  void start() override;
  void on_pointer_down(eng::PointerEventData& e) override;
};

}  // namespace rh
