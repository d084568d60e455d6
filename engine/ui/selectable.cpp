/*
 * Turns pointer events into widget state, colours and values. The pointer handlers only set flags;
 * Selectable::update() derives the state from them each frame and fades target_graphic towards its
 * colour. Button, Toggle and Slider add their action on top and check is_interactable() themselves
 * before acting on a pointer. Toggle and Slider update their visuals before raising
 * on_value_changed, so listeners see a finished change.
 */
#include "engine/ui/selectable.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace eng {

// --- Selectable ---

void Selectable::awake() {
  if (!game_object().get_component<RectTransform>()) game_object().add_component<RectTransform>();
  // A graphic assigned beforehand is kept; otherwise the one on this object is tinted.
  if (!target_graphic) target_graphic = game_object().get_component<Graphic>();
}

void Selectable::set_interactable(bool on) { interactable_ = on; }

bool Selectable::is_interactable() const { return interactable_ && ui::groups_allow_interaction(&game_object()); }

SelectionState Selectable::state() const {
  // The order of the tests is the priority: disabled hides a press, and a press hides hovering. A
  // held press stays pressed when the pointer leaves, as exit clears only hovered_.
  if (!is_interactable()) return SelectionState::disabled;
  if (pressed_) return SelectionState::pressed;
  if (hovered_) return SelectionState::highlighted;
  return SelectionState::normal;
}

Color Selectable::state_color() const {
  Color c;
  switch (state()) {
    case SelectionState::normal: c = colors.normal; break;
    case SelectionState::highlighted: c = colors.highlighted; break;
    case SelectionState::pressed: c = colors.pressed; break;
    case SelectionState::disabled: c = colors.disabled; break;
  }
  float m = colors.color_multiplier;
  // Alpha is multiplied too, and the clamp caps bright results: 0.78 with a multiplier of 2 gives
  // 1, not 1.56.
  return {clamp01(c.r * m), clamp01(c.g * m), clamp01(c.b * m), clamp01(c.a * m)};
}

void Selectable::snap_tint() {
  // tint_to_ must match the present state, or the next update() would see a change and start a
  // fade.
  tint_to_ = tint_from_ = state_color();
  fade_left_ = 0;
  if (Graphic* g = target_graphic.get()) g->set_tint(tint_to_);
}

void Selectable::on_enable() { snap_tint(); }

void Selectable::on_disable() {
  // Cleared so that a widget enabled again does not come back pressed or highlighted.
  pressed_ = hovered_ = false;
  if (Graphic* g = target_graphic.get()) g->set_tint(Color::white());
}

void Selectable::update() {
  Graphic* g = target_graphic.get();
  if (!g) return;
  Color want = state_color();
  if (!(want == tint_to_)) {
    // Starts from the tint on show, so a state change in the middle of a fade continues without a
    // jump.
    tint_from_ = g->tint();
    tint_to_ = want;
    fade_left_ = colors.fade_duration;
  }
  if (fade_left_ > 0) {
    fade_left_ -= world().time().unscaled_delta_time;
    // With a duration of 0.1 and 0.075 left, t is 0.25. The duration is tested again because it
    // can be set to 0 during a fade.
    float t = colors.fade_duration > 0 ? 1.0f - std::max(0.0f, fade_left_) / colors.fade_duration : 1.0f;
    g->set_tint(Color::lerp(tint_from_, tint_to_, clamp01(t)));
  } else {
    // Written each frame outside a fade as well, so a tint set on this graphic by other code does
    // not last.
    g->set_tint(tint_to_);
  }
}

void Selectable::on_pointer_down(PointerEventData&) { pressed_ = true; }
void Selectable::on_pointer_up(PointerEventData&) { pressed_ = false; }
void Selectable::on_pointer_enter(PointerEventData&) { hovered_ = true; }
void Selectable::on_pointer_exit(PointerEventData&) { hovered_ = false; }

// --- Button ---

void Button::on_pointer_click(PointerEventData&) { press(); }

void Button::press() {
  if (!is_active_and_enabled() || !is_interactable()) return;
  on_click.raise();
}

// --- Toggle ---

void Toggle::on_enable() {
  Selectable::on_enable();
  show();
}

void Toggle::show() {
  if (Graphic* g = graphic.get()) {
    Color t = g->tint();
    // Hides the mark through its alpha and keeps its colour. The mark should be a different
    // graphic from target_graphic, whose whole tint update() rewrites.
    t.a = is_on_ ? 1.0f : 0.0f;
    g->set_tint(t);
  }
}

void Toggle::set_is_on_without_notify(bool on) {
  is_on_ = on;
  show();
}

void Toggle::set_is_on(bool on) {
  // Setting the present value again raises no event.
  if (on == is_on_) return;
  set_is_on_without_notify(on);
  on_value_changed.raise(on);
}

void Toggle::on_pointer_click(PointerEventData&) {
  if (!is_active_and_enabled() || !is_interactable()) return;
  set_is_on(!is_on_);
}

// --- Slider ---

float Slider::clamp_value(float v) const {
  // Limits may be given in reverse order; clamping needs them sorted.
  float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
  v = clampf(v, lo, hi);
  if (whole_numbers) v = std::round(v);
  return v;
}

float Slider::normalized_value() const {
  if (max_value == min_value) return 0.0f;
  // Reversed limits work as well: min 10, max 0 and value 7 give -3 / -10 = 0.3. Equal limits
  // return 0 above instead of dividing by zero.
  return clamp01((value_ - min_value) / (max_value - min_value));
}

void Slider::set_normalized_value(float n) { set_value(min_value + (max_value - min_value) * clamp01(n)); }

void Slider::set_value_without_notify(float v) {
  value_ = clamp_value(v);
  update_visuals();
}

void Slider::set_value(float v) {
  float c = clamp_value(v);
  // Compared after clamping, so pushing past the end of the range raises no event. The visuals are
  // still refreshed, as the limits or direction may have changed.
  if (c == value_) {
    update_visuals();
    return;
  }
  value_ = c;
  update_visuals();
  on_value_changed.raise(value_);
}

void Slider::on_enable() {
  Selectable::on_enable();
  // Fits the stored value to limits set since, without notifying listeners.
  value_ = clamp_value(value_);
  update_visuals();
}

void Slider::update_visuals() {
  float n = normalized_value();
  bool horizontal = direction == SliderDirection::left_to_right || direction == SliderDirection::right_to_left;
  bool reversed = direction == SliderDirection::right_to_left || direction == SliderDirection::top_to_bottom;
  if (RectTransform* f = fill_rect.get()) {
    if (horizontal) {
      // Right to left with n = 0.25, the fill spans 0.75 to 1 and the handle stands at 0.75.
      f->anchor_min = {reversed ? 1 - n : 0.0f, 0.0f};
      f->anchor_max = {reversed ? 1.0f : n, 1.0f};
    } else {
      f->anchor_min = {0.0f, reversed ? 1 - n : 0.0f};
      f->anchor_max = {1.0f, reversed ? 1.0f : n};
    }
    f->sync();
  }
  if (RectTransform* h = handle_rect.get()) {
    float p = reversed ? 1 - n : n;
    if (horizontal) {
      h->anchor_min = {p, 0.0f};
      h->anchor_max = {p, 1.0f};
    } else {
      h->anchor_min = {0.0f, p};
      h->anchor_max = {1.0f, p};
    }
    h->sync();
  }
}

void Slider::set_from_pointer(Vec2 screen) {
  RectTransform* area = nullptr;
  // The value is measured over the area the handle travels in, then the fill's parent, then the
  // slider's own rectangle.
  if (RectTransform* h = handle_rect.get()) area = h->parent_transform();
  if (!area)
    if (RectTransform* f = fill_rect.get()) area = f->parent_transform();
  if (!area) area = game_object().get_component<RectTransform>();
  if (!area) return;
  Vec2 l = area->screen_to_local(screen);
  Rect r = area->rect();
  bool horizontal = direction == SliderDirection::left_to_right || direction == SliderDirection::right_to_left;
  bool reversed = direction == SliderDirection::right_to_left || direction == SliderDirection::top_to_bottom;
  // An area starting at -50 and 200 wide, hit at 0, gives 0.25, or 0.75 when reversed. Positions
  // outside it are clamped by set_normalized_value().
  float n = horizontal ? (r.w > 0 ? (l.x - r.x) / r.w : 0) : (r.h > 0 ? (l.y - r.y) / r.h : 0);
  if (reversed) n = 1 - n;
  set_normalized_value(n);
}

void Slider::on_pointer_down(PointerEventData& e) {
  // Runs before the check, so the press is recorded even while the slider is not interactable.
  Selectable::on_pointer_down(e);
  if (!is_interactable()) return;
  set_from_pointer(e.position);
}

void Slider::on_drag(PointerEventData& e) {
  if (!is_interactable()) return;
  set_from_pointer(e.position);
}

}  // namespace eng
