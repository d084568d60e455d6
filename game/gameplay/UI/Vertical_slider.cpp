/*
 * Turns presses and drags on a valve knob into a value from 0 to 1. The knob's height is the real
 * state: shownValue derives the value from it, and `apply` passes that on to the arm and, if
 * asked, to ChangePressure. `awake` must have measured the travel before positions mean anything.
 */
#include "game/gameplay/UI/Vertical_slider.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/Utils.h"

namespace rh {

namespace {
eng::RectTransform* rt_of(const eng::Handle<eng::GameObject>& h) {
  auto* o = h.get();
  return o ? o->get_component<eng::RectTransform>() : nullptr;
}
}  // namespace

// Keeps the knob half its height from both ends: an element 200 high with a knob of 40 gives a
// travel of 20 to 180.
void Vertical_slider::awake() {
  auto* own = game_object().get_component<eng::RectTransform>();
  auto* knob = rt_of(Slider);
  const float knobH = knob ? knob->size().y : 0.0f;
  maxHeight = (own ? own->size().y : 0.0f) - knobH / 2;
  minHeight = knobH / 2;
  setPosition(0);
}

float Vertical_slider::knobY() const {
  auto* knob = rt_of(Slider);
  return knob ? knob->anchored_position().y : minHeight;
}

void Vertical_slider::setKnobY(float y) {
  if (auto* knob = rt_of(Slider)) knob->set_anchored_position({knob->anchored_position().x, y});
}

float Vertical_slider::shownValue() const { return Utils::remap(minHeight, maxHeight, 0, 1, knobY()); }

void Vertical_slider::apply(bool notify) {
  const float v = shownValue();
  // The arm is mirrored when closed (-1), flat at half and upright when open (1).
  if (auto* arm = Arm.get()) arm->set_local_scale({1, Utils::remap(0, 1, -1, 1, v), 1});
  if (notify && ChangePressure) ChangePressure(v);
}

void Vertical_slider::setPosition(float v) {
  isToggle = v > 0.5f;
  setKnobY(Utils::remap(0, 1, minHeight, maxHeight, v));
  apply(true);
}

void Vertical_slider::showPosition(float v) {
  isToggle = v > 0.5f;
  setKnobY(Utils::remap(0, 1, minHeight, maxHeight, v));
  apply(false);
}

void Vertical_slider::tap() {
  setKnobY(isToggle ? minHeight : maxHeight);
  isToggle = !isToggle;
  apply(true);
}

void Vertical_slider::on_pointer_down(eng::PointerEventData& e) {
  if (useToogle) tap();
  else startPositionTouch = -e.position.y;
}

void Vertical_slider::on_drag(eng::PointerEventData& e) {
  if (useToogle) return;
  const float y = -e.position.y;
  auto* own = game_object().get_component<eng::RectTransform>();
  eng::Canvas* c = own ? own->canvas() : nullptr;
  const float scale = c && c->scale_factor() > 0 ? c->scale_factor() : 1.0f;
  // Pointer pixels are divided by the canvas scale, so 30 pixels at scale 1.5 move the knob 20
  // units. The upper bound is raised to minHeight if needed, since std::clamp requires ordered
  // bounds.
  setKnobY(std::clamp(knobY() - (startPositionTouch - y) / scale, minHeight, std::max(minHeight, maxHeight)));
  value = shownValue();
  apply(true);
  startPositionTouch = y;
}

}  // namespace rh
