#pragma once
// A valve slider of the cab (sand, water): a knob moving between `minHeight` and `maxHeight`
// inside its own element (knob anchored at the element's bottom edge) and an arm whose vertical
// scale follows it. In tap mode (`useToogle`) a press flips the valve fully open or closed; in
// drag mode the knob follows the pointer. Every set position calls `ChangePressure` with the
// valve value 0..1, except `showPosition`, which only shows a valve the locomotive closed
// itself (an empty tank). Pointer y grows upward here.
#include <functional>

#include "engine/ui/events.h"

namespace rh {

class Vertical_slider : public eng::Component, public eng::IPointerDownHandler, public eng::IDragHandler {
 public:
  std::function<void(float)> ChangePressure;
  eng::Handle<eng::GameObject> Slider;  // the knob
  eng::Handle<eng::GameObject> Arm;
  bool useToogle = true;
  bool isToggle = false;
  float maxHeight = 0, minHeight = 0;
  float value = 0;
  float startPositionTouch = 0;

  void awake() override;
  void setPosition(float v);
  // The knob at v without calling ChangePressure.
  void showPosition(float v);
  // The press of tap mode (also the valve's key).
  void tap();
  // The valve value the knob shows now.
  float shownValue() const;

  void on_pointer_down(eng::PointerEventData& e) override;
  void on_drag(eng::PointerEventData& e) override;

 private:
  void apply(bool notify);
  float knobY() const;
  void setKnobY(float y);
};

}  // namespace rh
