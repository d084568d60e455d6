/*
 * Moves a content rectangle inside a viewport rectangle in answer to drags, scrolling, inertia and
 * direct position requests. Drag, scroll and inertia steps go through move_content() and then
 * clamp_content(), which measures with bounds() and pushes back any overshoot before listeners get
 * the normalized position. on_drag() also feeds velocity_, which late_update() spends once
 * dragging_ is cleared.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace eng {

void ScrollRect::awake() {
  if (!game_object().get_component<RectTransform>()) game_object().add_component<RectTransform>();
}

RectTransform* ScrollRect::view() {
  if (RectTransform* v = viewport.get()) return v;
  return game_object().get_component<RectTransform>();
}

void ScrollRect::bounds(Rect& vr, Rect& cr) {
  RectTransform* v = view();
  RectTransform* c = content.get();
  vr = v ? v->rect() : Rect{};
  cr = {};
  if (!v || !c) return;
  Vec3 corners[4];
  c->world_corners(corners);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (auto& w : corners) {
    // Going through world space lets the content sit under any parent; the min and max of the four
    // corners give an upright box even when it is rotated.
    Vec2 l = v->game_object().inverse_transform_point(w).xy();
    x0 = std::min(x0, l.x);
    y0 = std::min(y0, l.y);
    x1 = std::max(x1, l.x);
    y1 = std::max(y1, l.y);
  }
  cr = {x0, y0, x1 - x0, y1 - y0};
}

void ScrollRect::move_content(Vec2 d) {
  RectTransform* c = content.get();
  RectTransform* v = view();
  if (!c || !v) return;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  // From viewport units to the content parent's units.
  GameObject* parent = c->game_object().parent();
  Vec3 w0 = v->game_object().transform_point({0, 0, 0});
  Vec3 w1 = v->game_object().transform_point({d.x, d.y, 0});
  Vec2 delta = d;
  // Subtracting two converted points cancels translation, so only the scale and rotation between
  // the two spaces affect the step.
  if (parent) delta = (parent->inverse_transform_point(w1) - parent->inverse_transform_point(w0)).xy();
  c->set_anchored_position(c->anchored_position() + delta);
}

void ScrollRect::clamp_content() {
  Rect vr, cr;
  bounds(vr, cr);
  Vec2 fix{};
  auto axis = [](float v0, float vw, float c0, float cw) {
    if (cw <= vw) return v0 - c0;  // short content: pinned at the start
    if (c0 > v0) return v0 - c0;
    // With the viewport at 0..100 and content at -250 of width 300, the right edge is at 50, so
    // the content moves by +50.
    if (c0 + cw < v0 + vw) return v0 + vw - (c0 + cw);
    return 0.0f;
  };
  if (horizontal) fix.x = axis(vr.x, vr.w, cr.x, cr.w);
  // Vertical content is pinned at its top when short.
  if (vertical) {
    if (cr.h <= vr.h) fix.y = (vr.y + vr.h) - (cr.y + cr.h);
    else fix.y = axis(vr.y, vr.h, cr.y, cr.h);
  }
  if (fix.x != 0 || fix.y != 0) {
    bool h = horizontal, v = vertical;
    horizontal = vertical = true;
    move_content(fix);
    horizontal = h;
    vertical = v;
    // Speed is dropped on a corrected axis, or inertia would keep pushing into the edge.
    if (fix.x != 0) velocity_.x = 0;
    if (fix.y != 0) velocity_.y = 0;
  }
}

Vec2 ScrollRect::normalized_position() {
  Rect vr, cr;
  bounds(vr, cr);
  Vec2 n{0, 0};
  // Viewport 0..100 and content at -50 of width 300 give 50 / 200 = 0.25. An axis whose content
  // fits reports 0.
  if (cr.w > vr.w) n.x = clamp01((vr.x - cr.x) / (cr.w - vr.w));
  if (cr.h > vr.h) n.y = clamp01((vr.y - cr.y) / (cr.h - vr.h));
  return n;
}

void ScrollRect::set_normalized_position(Vec2 p) {
  Rect vr, cr;
  bounds(vr, cr);
  Vec2 d{};
  if (cr.w > vr.w) d.x = (vr.x - clamp01(p.x) * (cr.w - vr.w)) - cr.x;
  if (cr.h > vr.h) d.y = (vr.y - clamp01(p.y) * (cr.h - vr.h)) - cr.y;
  move_content(d);
  on_value_changed.raise(normalized_position());
}

void ScrollRect::on_begin_drag(PointerEventData&) {
  dragging_ = true;
  velocity_ = {};
}

void ScrollRect::on_drag(PointerEventData& e) {
  RectTransform* v = view();
  if (!v) return;
  Vec2 a = v->screen_to_local(e.position - e.delta), b = v->screen_to_local(e.position);
  Vec2 d = b - a;
  move_content(d);
  clamp_content();
  float dt = world().time().unscaled_delta_time;
  // Half old speed, half new, to smooth jitter: 10 units in 0.02 s is 500 per second, so a drag
  // from rest gives 250. A zero-length frame is skipped to avoid dividing by zero.
  if (dt > 0) velocity_ = Vec2::lerp(velocity_, d / dt, 0.5f);
  on_value_changed.raise(normalized_position());
}

void ScrollRect::on_end_drag(PointerEventData&) { dragging_ = false; }

void ScrollRect::on_scroll(PointerEventData&, float amount) {
  move_content({0, -amount * scroll_sensitivity});
  clamp_content();
  on_value_changed.raise(normalized_position());
}

void ScrollRect::late_update() {
  if (dragging_ || !inertia) return;
  if (std::fabs(velocity_.x) < 1 && std::fabs(velocity_.y) < 1) {
    velocity_ = {};
    return;
  }
  float dt = world().time().unscaled_delta_time;
  // The power of dt makes the decay independent of frame rate: at 0.135, a speed of 1000 falls to
  // about 367 after half a second.
  velocity_ *= std::pow(deceleration_rate, dt);
  move_content(velocity_ * dt);
  clamp_content();
  on_value_changed.raise(normalized_position());
}

}  // namespace eng
