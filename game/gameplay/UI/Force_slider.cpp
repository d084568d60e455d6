/*
 * Turns pointer drags and key steps into a traction or brake value. Both paths go through moveBy
 * and end in release. The arrow's own rotation holds the lever's position and offset reads it
 * back, so Init must run while the arrow stands at rest, before any movement.
 */
#include "game/gameplay/UI/Force_slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/Utils.h"

namespace rh {

// The fold takes the short way round: 340 becomes -20, and -180 becomes 180.
float signed_degrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

namespace {
float normalised(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  return d < 0 ? d + 360.0f : d;
}
}  // namespace

void Force_slider::Init() {
  if (auto* a = Arrow.get()) StartAngle = normalised(a->local_rotation());
}

float Force_slider::canvas_scale() const {
  auto* rt = game_object().get_component<eng::RectTransform>();
  eng::Canvas* c = rt ? rt->canvas() : nullptr;
  float s = c ? c->scale_factor() : 1.0f;
  // canvas_scale is a divisor in on_drag, so a missing canvas or a zero scale counts as 1.
  return s > 0 ? s : 1.0f;
}

float Force_slider::offset() const {
  auto* a = Arrow.get();
  return a ? signed_degrees(a->local_rotation() - StartAngle) : 0.0f;
}

void Force_slider::setOffset(float off) {
  if (auto* a = Arrow.get()) a->set_local_rotation(StartAngle + off);
}

// Each side is scaled by its own limit, so unequal travels still reach full value: with limits of
// -40 and 40, an offset of 20 gives -0.5 and -20 gives 0.5.
float Force_slider::valueOf(float off) const {
  if (off > 0) return Utils::remap(0.0f, MaxAngle, 0.0f, -1.0f, off);
  return Utils::remap(MinAngle, 0.0f, 1.0f, 0.0f, off);
}

void Force_slider::setForce0() {
  setOffset(0);
  currentValue = 0;
  ChangeForce.raise(0.0f);
}

void Force_slider::setForce1() {
  setOffset(std::min(MinAngle, 0.0f));
  currentValue = 1;
  ChangeForce.raise(1.0f);
}

void Force_slider::moveBy(float degrees) {
  // Rest stays inside the travel whatever the signs of the limits, which also keeps lo <= hi as
  // std::clamp requires.
  float lo = std::min(MinAngle, 0.0f), hi = std::max(MaxAngle, 0.0f);
  float off = std::clamp(offset() + degrees, lo, hi);
  setOffset(off);
  currentValue = valueOf(off);
  ChangeForce.raise(currentValue);
}

void Force_slider::release() {
  if (returnZeroPosition) {
    setOffset(0);
    currentValue = 0;
    ChangeForce.raise(0.0f);
  }
  float lo = std::min(MinAngle, 0.0f), hi = std::max(MaxAngle, 0.0f);
  float off = std::clamp(offset(), lo, hi);
  if (std::fabs(off) < AngleMagnitic) {
    currentValue = 0;
    ChangeForce.raise(0.0f);
    setOffset(0);
  } else {
    // Outside the snap range the lever stays put and no event is raised; the value from the last
    // move stands.
    setOffset(off);
  }
}

void Force_slider::on_pointer_down(eng::PointerEventData& e) { StartPosition = -e.position.y; }

void Force_slider::on_drag(eng::PointerEventData& e) {
  float y = -e.position.y;
  float step = Sensitive * (y - StartPosition) * 0.001f / canvas_scale();
  // Each step is measured from the previous event, so a drag beyond the limit stores no overshoot
  // and reversing moves the lever at once.
  StartPosition = y;
  moveBy(step);
}

void Force_slider::on_pointer_up(eng::PointerEventData&) { release(); }

}  // namespace rh
