/*
 * Turns pointer drags and held keys into a knob offset inside a circle and reports that offset
 * through events. A drag runs from Drag through place to layout, while keyInput sets the offset
 * itself and calls layout directly; both share newPos, dist and result. PointDown must come before
 * the first Drag, because it stores the point that drag is measured from.
 */
#include "game/Cargo_loading/Loader/JStick_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "game/Utils.h"

namespace rh {

namespace {
constexpr float kDegPerRad = 57.29577951308232f;
}

eng::Vec2 JStick_controller::local_of(const eng::PointerEventData& e) {
  auto* rt = game_object().get_component<eng::RectTransform>();
  return rt ? rt->screen_to_local(e.position) : eng::Vec2{e.position.x, -e.position.y};
}

void JStick_controller::on_pointer_down(eng::PointerEventData& e) { PointDown(local_of(e)); }
void JStick_controller::on_pointer_up(eng::PointerEventData&) { PointUp(); }
void JStick_controller::on_drag(eng::PointerEventData& e) { Drag(local_of(e)); }

void JStick_controller::PointDown(eng::Vec2 local) {
  startPositionTouch = local;
  OnPointDown.raise();
}

// Moves the knob by the pointer's travel since startPositionTouch. With a press at (10, 0) and a
// drag to (30, 0), a centred knob goes to (20, 0).
void JStick_controller::Drag(eng::Vec2 p) {
  eng::RectTransform* knob = button.get();
  eng::Vec2 knob_at = knob ? knob->anchored_position() : eng::Vec2{};
  place(knob_at - (startPositionTouch - p));
  // The knob is where the next drag is measured from.
  eng::GameObject* k = knob ? &knob->game_object() : nullptr;
  startPositionTouch = k ? eng::Vec2{k->local_position().x, k->local_position().y} : newPos;
}

// Works out newPos, dist and result for a wanted offset. With a radius of 100, (120, 160) has
// length 200, so the knob stops at (60, 80) and the result is (0.6, 0.8).
void JStick_controller::place(eng::Vec2 pos) {
  newPos = pos;
  if (type == JStickType::Horizontal) newPos.y = 0;
  if (type == JStickType::vertical) newPos.x = 0;
  // A negative radius becomes 0, since std::clamp below needs an upper bound no lower than 0.
  const float radius = std::max(maxRadius, 0.0f);
  float len = newPos.length();
  eng::Vec2 dir = len > 0.00001f ? newPos * (1.0f / len) : eng::Vec2{};
  if (len >= radius) newPos = dir * radius;
  dist = std::clamp(len, 0.0f, radius);
  layout(dir);
  // A circle of no size has no offset to report (the clamped map would say -1 on each axis).
  if (radius <= 0.0f) result = {0, 0};
  else
    result = {Utils::remap(-radius, radius, -1, 1, newPos.x), Utils::remap(-radius, radius, -1, 1, newPos.y)};
  OnMoveVector2.raise(result);
  OnMoveDeltaAbs.raise(result.x * result.x + result.y * result.y);
}

void JStick_controller::layout(eng::Vec2 dir) {
  // Arms sit at 1/2, 1/4, 1/6 of the knob's distance: 50, 25 and 16.7 when dist is 100.
  for (size_t i = 0; i < Arms.size(); ++i)
    if (auto* arm = Arms[i].get()) arm->set_anchored_position(dir * (dist / (2.0f + 2.0f * float(i))));
  // Signed angle from straight up, counter-clockwise positive.
  angle = (dir.x == 0 && dir.y == 0) ? 0.0f : std::atan2(-dir.x, dir.y) * kDegPerRad;
  if (!Arms.empty())
    if (auto* arm = Arms[0].get()) arm->game_object().set_local_rotation(angle);
  if (auto* knob = button.get()) knob->set_anchored_position(newPos);
}

void JStick_controller::recentre() {
  if (auto* knob = button.get()) knob->set_anchored_position({0, 0});
  for (auto& a : Arms)
    if (auto* arm = a.get()) arm->set_anchored_position({0, 0});
  newPos = {0, 0};
  result = {0, 0};
  dist = 0;
}

void JStick_controller::PointUp() {
  // Zeros are raised before the reset, so a handler reading result here still sees the last
  // offset.
  OnMoveVector2.raise({0, 0});
  OnMoveDeltaAbs.raise(0.0f);
  recentre();
  OnPointUp.raise();
}

void JStick_controller::keyInput(eng::Vec2 axes) {
  axes = {std::clamp(axes.x, -1.0f, 1.0f), std::clamp(axes.y, -1.0f, 1.0f)};
  if (axes.x == 0 && axes.y == 0) {
    OnMoveVector2.raise({0, 0});
    OnMoveDeltaAbs.raise(0.0f);
    recentre();
    return;
  }
  // The knob shows the direction on the circle; the report is the keys' own ±1 per axis.
  const float radius = std::max(maxRadius, 0.0f);
  const eng::Vec2 dir = axes.normalized();
  newPos = dir * radius;
  dist = radius;
  layout(dir);
  result = axes;
  OnMoveVector2.raise(result);
  // Two keys held give 1 + 1 = 2, which is capped at 1.
  OnMoveDeltaAbs.raise(std::min(1.0f, axes.x * axes.x + axes.y * axes.y));
}

}  // namespace rh
