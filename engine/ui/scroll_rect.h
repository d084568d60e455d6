#pragma once
// A scroll view: dragging moves its content inside its rectangle (the viewport), clamped so the
// content's edges do not come inside the viewport's; a flick carries on and slows down.
// Put a RectMask on the viewport to clip the content.
#include "engine/core/event.h"
#include "engine/ui/events.h"

namespace eng {

class RectTransform;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler,
                   public IScrollHandler {
 public:
  Handle<RectTransform> content;
  Handle<RectTransform> viewport;  // own rectangle when empty
  bool horizontal = true;
  bool vertical = true;
  bool inertia = true;
  float deceleration_rate = 0.135f;  // share of speed left after one second
  float scroll_sensitivity = 30.0f;
  Event<Vec2> on_value_changed;

  // 0..1 on each axis (0 = left / bottom).
  Vec2 normalized_position();
  void set_normalized_position(Vec2 p);
  Vec2 velocity() const { return velocity_; }
  void stop_movement() { velocity_ = {}; }

  void awake() override;
  void late_update() override;
  void on_begin_drag(PointerEventData& e) override;
  void on_drag(PointerEventData& e) override;
  void on_end_drag(PointerEventData& e) override;
  void on_scroll(PointerEventData& e, float amount) override;

 private:
  RectTransform* view();
  // Content bounds relative to the viewport's rectangle (both in the viewport's units).
  void bounds(Rect& view_rect, Rect& content_rect);
  void move_content(Vec2 delta_view_units);
  void clamp_content();

  Vec2 velocity_{};
  bool dragging_ = false;
};

}  // namespace eng
