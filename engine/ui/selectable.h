/*
 * Declares widgets that share one base for pointer flags and tinting and differ in what a click or
 * drag does. Selectable works out its state on demand from pressed_, hovered_ and the interactable
 * check, so no stored state can go stale. Derived classes that override on_enable() or
 * on_pointer_down() call the base version first, which keeps the tint and flags right. Setters
 * ending in without_notify change the value and visuals but raise no event.
 */
#pragma once
// Interactive widgets: the colour states of a selectable, buttons, toggles and sliders.
#include "engine/core/event.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"

namespace eng {

class RectTransform;

struct ColorBlock {
  Color normal{1, 1, 1, 1};
  Color highlighted{0.96f, 0.96f, 0.96f, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color selected{0.96f, 0.96f, 0.96f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  // Scales all four channels of the state colour; each result is then clamped to 0..1.
  float color_multiplier = 1.0f;
  // Zero switches to the new colour at the next update.
  float fade_duration = 0.1f;  // real seconds
};

enum class SelectionState { normal, highlighted, pressed, disabled };

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  ColorBlock colors;
  // When empty at awake, filled with the object's own Graphic; with none at all, update() does
  // nothing.
  Handle<Graphic> target_graphic;

  bool interactable() const { return interactable_; }
  void set_interactable(bool on);
  // Its own flag and every canvas group above allows it.
  bool is_interactable() const;
  SelectionState state() const;
  Color state_color() const;

  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void update() override;

  void on_pointer_down(PointerEventData& e) override;
  void on_pointer_up(PointerEventData& e) override;
  void on_pointer_enter(PointerEventData& e) override;
  void on_pointer_exit(PointerEventData& e) override;

  // Jumps the tint to the present state (no fade).
  void snap_tint();

 protected:
  bool pressed_ = false;
  bool hovered_ = false;

 private:
  bool interactable_ = true;
  // The two ends of the running fade. tint_to_ also serves to detect a state change.
  Color tint_from_{1, 1, 1, 1};
  Color tint_to_{1, 1, 1, 1};
  // Real seconds left of the fade; zero or less means none is running.
  float fade_left_ = 0.0f;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> on_click;
  void on_pointer_click(PointerEventData& e) override;
  // As a click would (when interactable and active).
  void press();
};

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Handle<Graphic> graphic;  // shown while on
  Event<bool> on_value_changed;

  bool is_on() const { return is_on_; }
  void set_is_on(bool on);
  void set_is_on_without_notify(bool on);
  void on_pointer_click(PointerEventData& e) override;
  void on_enable() override;

 private:
  void show();
  bool is_on_ = true;
};

enum class SliderDirection { left_to_right, right_to_left, bottom_to_top, top_to_bottom };

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
 public:
  // Both parts are placed by their anchors, as fractions of their parent, and either may be empty.
  Handle<RectTransform> fill_rect;
  Handle<RectTransform> handle_rect;
  SliderDirection direction = SliderDirection::left_to_right;
  // May be larger than max_value; the slider then counts down along its direction.
  float min_value = 0.0f;
  float max_value = 1.0f;
  bool whole_numbers = false;
  Event<float> on_value_changed;

  float value() const { return value_; }
  void set_value(float v);
  void set_value_without_notify(float v);
  float normalized_value() const;
  void set_normalized_value(float n);

  void on_enable() override;
  void on_pointer_down(PointerEventData& e) override;
  void on_begin_drag(PointerEventData&) override {}
  void on_drag(PointerEventData& e) override;
  // Puts the fill and handle where the value says.
  void update_visuals();

 private:
  void set_from_pointer(Vec2 screen);
  float clamp_value(float v) const;
  float value_ = 0.0f;
};

}  // namespace eng
