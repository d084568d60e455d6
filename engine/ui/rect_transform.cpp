/*
 * Ties together an element's anchors, its object's local position and frame pixels. Sizes are not
 * stored: size() and parent_rect() work them out up the parents until a canvas or an object
 * without a RectTransform above it. sync reconciles the anchored position with the local position,
 * and the corner and point queries run it down the ancestors first so that world transforms are
 * current.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/render/graphics.h"
#include "engine/ui/canvas.h"

namespace eng {

// The flip is its own inverse: in a frame 1080 high, y 100 becomes 980, and back.
Vec2 ui_world_to_screen(Vec3 w) { return {w.x, screen_size().y - w.y}; }
Vec3 ui_screen_to_world(Vec2 s) { return {s.x, screen_size().y - s.y, 0.0f}; }

RectTransform* RectTransform::parent_transform() const {
  GameObject* p = game_object().parent();
  return p ? p->get_component<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return game_object().get_component_in_parent<Canvas>(); }

Rect RectTransform::parent_rect() const {
  if (RectTransform* p = parent_transform()) return p->rect();
  Vec2 s = screen_size();
  return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

Vec2 RectTransform::size() const {
  // A canvas takes its size from itself; its anchors and size_delta play no part.
  if (const Canvas* c = game_object().get_component<Canvas>()) return c->size();
  Rect pr = parent_rect();
  return {(anchor_max.x - anchor_min.x) * pr.w + size_delta.x, (anchor_max.y - anchor_min.y) * pr.h + size_delta.y};
}

void RectTransform::set_size(Vec2 s) {
  Rect pr = parent_rect();
  // Inverse of size(): for a width of 700 under a parent 800 wide with anchors 0 and 1,
  // size_delta.x is -100.
  size_delta = {s.x - (anchor_max.x - anchor_min.x) * pr.w, s.y - (anchor_max.y - anchor_min.y) * pr.h};
}

Rect RectTransform::rect() const {
  Vec2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vec2 RectTransform::anchor_reference() const {
  Rect pr = parent_rect();
  // Anchors 0 and 1 with pivot 0.25 give 0.25, which in a parent spanning -200 to 200 is x = -100.
  float ax = anchor_min.x + (anchor_max.x - anchor_min.x) * pivot.x;
  float ay = anchor_min.y + (anchor_max.y - anchor_min.y) * pivot.y;
  return {pr.x + ax * pr.w, pr.y + ay * pr.h};
}

void RectTransform::sync() {
  GameObject& go = game_object();
  if (!go.parent() || go.get_component<Canvas>()) {
    // A root (or a canvas) keeps its own place.
    anchored_ = go.local_position().xy();
    last_local_ = go.local_position();
    synced_ = true;
    return;
  }
  Vec2 ref = anchor_reference();
  Vec3 lp = go.local_position();
  // A local position differing from the last one written here was set from outside, so it is
  // adopted. Otherwise anchored_ stands and the object follows its reference point, as when the
  // parent is resized.
  if (!synced_ || lp != last_local_) anchored_ = lp.xy() - ref;
  lp.x = ref.x + anchored_.x;
  lp.y = ref.y + anchored_.y;
  go.set_local_position(lp);
  last_local_ = lp;
  synced_ = true;
}

void RectTransform::sync_chain() {
  RectTransform* chain[64];
  int n = 0;
  // Collected from this element upwards, then synced from the top down; at most the nearest 64 are
  // handled.
  for (RectTransform* r = this; r && n < 64; r = r->parent_transform()) chain[n++] = r;
  for (int i = n - 1; i >= 0; --i) chain[i]->sync();
}

Vec2 RectTransform::anchored_position() {
  sync();
  return anchored_;
}

void RectTransform::set_anchored_position(Vec2 p) {
  sync();
  anchored_ = p;
  synced_ = true;
  GameObject& go = game_object();
  if (!go.parent() || go.get_component<Canvas>()) {
    go.set_local_position({p.x, p.y, go.local_position().z});
    last_local_ = go.local_position();
    return;
  }
  Vec2 ref = anchor_reference();
  Vec3 lp = go.local_position();
  lp.x = ref.x + p.x;
  lp.y = ref.y + p.y;
  go.set_local_position(lp);
  last_local_ = lp;
}

void RectTransform::world_corners(Vec3 out[4]) {
  sync_chain();
  Rect r = rect();
  const GameObject& go = game_object();
  out[0] = go.transform_point({r.x, r.y, 0});
  out[1] = go.transform_point({r.x, r.y + r.h, 0});
  out[2] = go.transform_point({r.x + r.w, r.y + r.h, 0});
  out[3] = go.transform_point({r.x + r.w, r.y, 0});
}

Vec2 RectTransform::screen_to_local(Vec2 screen) {
  sync_chain();
  return game_object().inverse_transform_point(ui_screen_to_world(screen)).xy();
}

bool RectTransform::contains_screen_point(Vec2 screen) {
  // Flattened by a scale of zero (a window about to pop in) it covers no pixel; the inverse of
  // its transform would put every point of the screen on its pivot.
  Vec3 ls = game_object().lossy_scale();
  // Written as a negated >= so that a NaN scale is refused too; fabs lets mirrored elements
  // through.
  if (!(std::fabs(ls.x * ls.y) >= 1e-20f)) return false;
  Vec2 l = screen_to_local(screen);
  return rect().contains(l);
}

Rect RectTransform::screen_rect() {
  Vec3 c[4];
  world_corners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  // Under rotation any corner can be the extreme one, so all four are compared.
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  float H = screen_size().y;
  // The top edge comes from the largest y: with H 1080 and y from 100 to 300, the box starts at
  // 780 and is 200 high.
  return {x0, H - y1, x1 - x0, y1 - y0};
}

}  // namespace eng
