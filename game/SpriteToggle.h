#pragma once
// A two-sprite switch: a click flips the state, shows its sprite and raises onSwitch.
#include <string>

#include "engine/core/event.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"

namespace rh {

class SpriteToggle : public eng::Component, public eng::IPointerClickHandler {
 public:
  eng::Handle<eng::Image> Grapgic;
  std::string SpriteOn;
  std::string SpriteOff;
  eng::Event<bool> onSwitch;
  bool isToggle = false;

  // Sets the state and its sprite without raising onSwitch.
  void setToggle(bool activ);
  void start() override;
  void on_pointer_click(eng::PointerEventData& e) override;

 private:
  void show();
};

}  // namespace rh
