#pragma once
// The force lever of the cab: one lever for traction and brake. Dragging it turns `Arrow`
// about its rest angle `StartAngle`; the lever's value runs from 1 (full traction, at
// StartAngle + MinAngle) through 0 (rest) to -1 (full brake, at StartAngle + MaxAngle) and is
// raised by `ChangeForce` with every change. Released, it springs back to rest
// (`returnZeroPosition`), or snaps to rest when it stands within `AngleMagnitic` degrees.
//
// The lever works on the signed offset of the arrow from its rest angle (-180..180), so a rest
// angle near 0 or 360 travels both ways like any other. Pointer y grows upward here: a drag up
// by d frame pixels adds Sensitive × d × 0.001 / canvas scale degrees.
//
// The keyboard drives it through the same steps: `moveBy` while a key is held, `release` when
// it is let go.
#include "engine/core/event.h"
#include "engine/ui/events.h"

namespace rh {

class Force_slider : public eng::Component,
                     public eng::IPointerDownHandler,
                     public eng::IDragHandler,
                     public eng::IPointerUpHandler {
 public:
  eng::Event<float> ChangeForce;
  eng::Handle<eng::GameObject> Arrow;
  float Sensitive = 0.01f;
  float MinAngle = -40.0f;  // traction side (a negative deviation)
  float MaxAngle = 40.0f;   // brake side
  bool returnZeroPosition = true;
  float AngleMagnitic = 3.0f;
  float StartPosition = 0.0f;  // pointer y (upward) of the last drag event
  float StartAngle = 0.0f;     // 0..360
  float currentValue = 0.0f;

  // Takes the rest angle from the arrow.
  void Init();
  void setForce0();
  // Full traction (the boosters).
  void setForce1();
  void setCurrentAgain() { ChangeForce.raise(currentValue); }

  // Turns the lever by `degrees` of offset, clamped to its travel, and raises the new value.
  void moveBy(float degrees);
  // The release of a pointer or a key.
  void release();

  // The arrow's offset from rest, -180..180.
  float offset() const;

  void on_pointer_down(eng::PointerEventData& e) override;
  void on_drag(eng::PointerEventData& e) override;
  void on_pointer_up(eng::PointerEventData& e) override;

 private:
  float canvas_scale() const;
  void setOffset(float off);
  float valueOf(float off) const;
};

// A signed angle difference folded into -180..180.
float signed_degrees(float degrees);

}  // namespace rh
