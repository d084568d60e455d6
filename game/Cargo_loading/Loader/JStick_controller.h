#pragma once
// The on-screen joystick: a knob that follows the pointer inside a circle of `maxRadius`, arm
// images laid out between the centre and the knob, and events reporting the knob's offset as
// -1..1 per axis. It can keep to one axis. Mouse and touch reach it through the UI's pointer
// events; the keyboard through `keyInput` (the scene maps arrows and WASD to ±1 per axis).
//
// Screen points are taken in the joystick's own rectangle's units (y up), which folds in the
// canvas's scale factor.
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/events.h"

namespace eng {
class Canvas;
class RectTransform;
}  // namespace eng

namespace rh {

class JStick_controller : public eng::Component,
                          public eng::IPointerDownHandler,
                          public eng::IPointerUpHandler,
                          public eng::IDragHandler {
 public:
  enum class JStickType { _3D = 0, Horizontal = 1, vertical = 2 };

  eng::Handle<eng::Canvas> canvas;
  std::vector<eng::Handle<eng::RectTransform>> Arms;  // may be empty
  eng::Handle<eng::RectTransform> button;             // the knob
  JStickType type = JStickType::_3D;
  float maxRadius = 100.0f;
  eng::Event<eng::Vec2> OnMoveVector2;
  eng::Event<float> OnMoveDeltaAbs;
  eng::Event<> OnPointDown, OnPointUp;

  eng::Vec2 startPositionTouch;
  eng::Vec2 result;
  eng::Vec2 newPos;
  float dist = 0.0f;
  float angle = 0.0f;

  void on_pointer_down(eng::PointerEventData& e) override;
  void on_pointer_up(eng::PointerEventData& e) override;
  void on_drag(eng::PointerEventData& e) override;

  // The same steps with a point already in the joystick's local units (tests, scripts).
  void PointDown(eng::Vec2 local);
  void Drag(eng::Vec2 local);
  void PointUp();
  // Keys held: each axis -1, 0 or 1. Places the knob at that offset of the circle and reports
  // as a drag would; (0, 0) reports and recentres as a release does.
  void keyInput(eng::Vec2 axes);

 private:
  eng::Vec2 local_of(const eng::PointerEventData& e);
  void place(eng::Vec2 pos);
  void layout(eng::Vec2 dir);  // arms, angle and knob for newPos and dist
  void recentre();
};

}  // namespace rh
