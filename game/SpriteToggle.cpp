/*
 * Both ways of changing the state redraw the sprite; a click does so before raising onSwitch with
 * the new state.
 */
#include "game/SpriteToggle.h"

namespace rh {

void SpriteToggle::show() {
  if (auto* g = Grapgic.get()) g->sprite = isToggle ? SpriteOn : SpriteOff;
}

void SpriteToggle::start() { show(); }

void SpriteToggle::setToggle(bool activ) {
  isToggle = activ;
  show();
}

void SpriteToggle::on_pointer_click(eng::PointerEventData&) {
  isToggle = !isToggle;
  show();
  onSwitch.raise(isToggle);
}

}  // namespace rh
