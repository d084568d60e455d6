/*
 * Measures children along one axis at a time, then writes their rectangles so that they stand in a
 * row or a column. layout_sizes answers for one child, and preferred_size adds those answers up;
 * the two call each other through nested groups, so a measure runs down the tree. set_layout
 * places one level only and reads the group's present size, so that size must be settled before
 * the call. ContentSizeFitter uses the same measures to size an element itself.
 */
#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/render/textures.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace eng {

namespace {

// Measuring and placing both take their children from here, so they agree on who counts. Sibling
// order is kept.
std::vector<RectTransform*> layout_children(const GameObject& go) {
  std::vector<RectTransform*> out;
  for (GameObject* c : go.children()) {
    if (!c->active_in_hierarchy() || c->destroy_pending()) continue;
    if (auto* le = c->get_component<LayoutElement>(); le && le->ignore_layout) continue;
    if (auto* rt = c->get_component<RectTransform>()) out.push_back(rt);
  }
  return out;
}

}  // namespace

LayoutSizes layout_sizes(GameObject* child, bool vertical, bool controlled) {
  LayoutSizes s;
  RectTransform* rt = child->get_component<RectTransform>();
  float current = rt ? (vertical ? rt->size().y : rt->size().x) : 0.0f;
  // A size the group does not control is the child's own; a controlled one comes from what the
  // child offers (nothing, for a bare rectangle).
  float pref = controlled ? 0.0f : current;
  // Left empty on purpose: it keeps the present size and stops the content cases below from
  // replacing it.
  if (!controlled) {
  } else if (auto* t = child->get_component<Text>()) {
    pref = vertical ? t->preferred_height() : t->preferred_width();
  } else if (auto* g = child->get_component<LayoutGroup>()) {
    pref = vertical ? g->preferred_size().y : g->preferred_size().x;
  } else if (auto* img = child->get_component<Image>(); img && !img->sprite.empty()) {
    Vec2 n = sprite_native_size(img->sprite) * img->pixels_per_unit_multiplier;
    pref = vertical ? n.y : n.x;
  }
  if (auto* le = child->get_component<LayoutElement>()) {
    float m = vertical ? le->min_height : le->min_width;
    float p = vertical ? le->preferred_height : le->preferred_width;
    float f = vertical ? le->flexible_height : le->flexible_width;
    // Negative means unset, so a 0 does override. Only a LayoutElement can raise min or flexible
    // above 0.
    if (m >= 0) s.min = m;
    if (p >= 0) pref = p;
    if (f >= 0) s.flexible = f;
  }
  // A minimum of 50 with a preferred size of 30 yields 50.
  s.preferred = std::max(s.min, pref);
  return s;
}

void LayoutGroup::awake() {
  if (!game_object().get_component<RectTransform>()) game_object().add_component<RectTransform>();
}

Vec2 LayoutGroup::preferred_size() const {
  auto kids = layout_children(game_object());
  float main = 0, cross = 0;
  bool control_main = vertical_ ? child_control_height : child_control_width;
  bool control_cross = vertical_ ? child_control_width : child_control_height;
  for (size_t i = 0; i < kids.size(); ++i) {
    main += layout_sizes(&kids[i]->game_object(), vertical_, control_main).preferred;
    cross = std::max(cross, layout_sizes(&kids[i]->game_object(), !vertical_, control_cross).preferred);
  }
  // The test matters because size() - 1 is unsigned and would wrap for no children. Three children
  // of 100 with spacing 10 come to 320 before padding.
  if (!kids.empty()) main += spacing * float(kids.size() - 1);
  if (vertical_) return {cross + padding.left + padding.right, main + padding.top + padding.bottom};
  return {main + padding.left + padding.right, cross + padding.top + padding.bottom};
}

void LayoutGroup::set_layout() {
  RectTransform* self = game_object().get_component<RectTransform>();
  if (!self) return;
  auto kids = layout_children(game_object());
  if (reverse_arrangement) std::reverse(kids.begin(), kids.end());
  if (kids.empty()) return;
  Vec2 size = self->size();
  const bool v = vertical_;
  float avail_main = v ? size.y - padding.top - padding.bottom : size.x - padding.left - padding.right;
  float avail_cross = v ? size.x - padding.left - padding.right : size.y - padding.top - padding.bottom;
  bool control_main = v ? child_control_height : child_control_width;
  bool control_cross = v ? child_control_width : child_control_height;
  bool expand_main = v ? child_force_expand_height : child_force_expand_width;
  bool expand_cross = v ? child_force_expand_width : child_force_expand_height;
  // Reads the anchor's number as row * 3 + column: 5 gives column 2 and row 1, so the factors are
  // 1.0 across and 0.5 down.
  int h_align = int(child_alignment) % 3, v_align = int(child_alignment) / 3;
  float align_main = (v ? v_align : h_align) * 0.5f;
  float align_cross = (v ? h_align : v_align) * 0.5f;

  size_t n = kids.size();
  std::vector<float> sizes(n), slots(n), flex(n);
  float total = spacing * float(n - 1), flex_sum = 0;
  for (size_t i = 0; i < n; ++i) {
    LayoutSizes ls = layout_sizes(&kids[i]->game_object(), v, control_main);
    Vec2 cur = kids[i]->size();
    sizes[i] = control_main ? ls.preferred : (v ? cur.y : cur.x);
    // Force-expand gives each child a weight of at least 1, so children without a flexible size
    // share the spare room too.
    flex[i] = expand_main ? std::max(ls.flexible, 1.0f) : ls.flexible;
    flex_sum += flex[i];
    total += sizes[i];
  }
  // With 400 available, two children of 100 and spacing 20, 180 is left; weights 1 and 2 share it
  // as 60 and 120. When negative, nothing shrinks and the children overflow.
  float extra = avail_main - total;
  for (size_t i = 0; i < n; ++i) {
    slots[i] = sizes[i];
    if (extra > 0 && flex_sum > 0 && flex[i] > 0) {
      float share = extra * flex[i] / flex_sum;
      slots[i] += share;
      // Without control of the size only the slot grows, and the child is aligned inside it.
      if (control_main) sizes[i] += share;
    }
  }
  float used = spacing * float(n - 1);
  for (float s : slots) used += s;
  // The clamp keeps an overflowing row starting at its padding, whatever the alignment.
  float pos = (v ? padding.top : padding.left) + std::max(0.0f, avail_main - used) * align_main;
  for (size_t i = 0; i < n; ++i) {
    RectTransform* rt = kids[i];
    LayoutSizes cs = layout_sizes(&rt->game_object(), !v, control_cross);
    Vec2 cur = rt->size();
    float cross = control_cross ? (expand_cross ? avail_cross : std::min(cs.preferred, avail_cross)) : (v ? cur.x : cur.y);
    float cross_pos = (v ? padding.left : padding.top) + (avail_cross - cross) * align_cross;
    float main_pos = pos + (slots[i] - sizes[i]) * align_main;
    float w = v ? cross : sizes[i], h = v ? sizes[i] : cross;
    float x = v ? cross_pos : main_pos, y = v ? main_pos : cross_pos;  // from the top-left, y down
    // Both anchors on the parent's upper-left corner make the anchor span zero, so size_delta is
    // the size itself. They are set before the position, which is worked out from them.
    rt->anchor_min = {0, 1};
    rt->anchor_max = {0, 1};
    rt->size_delta = {w, h};
    // Goes from a top-left corner with y down to the pivot with y up: x 10, y 20, size 100 by 40
    // and a centred pivot give (60, -40).
    rt->set_anchored_position({x + rt->pivot.x * w, -(y + (1 - rt->pivot.y) * h)});
    pos += slots[i] + spacing;
  }
}

void LayoutGroup::force_rebuild() { ui::rebuild_layout(&game_object()); }

void ContentSizeFitter::fit() {
  RectTransform* rt = game_object().get_component<RectTransform>();
  if (!rt) return;
  Vec2 s = rt->size();
  auto want = [&](bool vertical, FitMode m, float current) {
    if (m == FitMode::unconstrained) return current;
    LayoutSizes ls = layout_sizes(&game_object(), vertical, true);
    // A group on the same object has the last word on the preferred size, even over a
    // LayoutElement; min still comes from layout_sizes.
    if (auto* g = game_object().get_component<LayoutGroup>()) {
      Vec2 p = g->preferred_size();
      ls.preferred = vertical ? p.y : p.x;
    }
    return m == FitMode::min_size ? ls.min : ls.preferred;
  };
  Vec2 n{want(false, horizontal_fit, s.x), want(true, vertical_fit, s.y)};
  if (!(n == s)) {
    // Putting the anchored position back keeps the pivot in place, so the element grows around it.
    Vec2 anchored = rt->anchored_position();
    rt->set_size(n);
    rt->set_anchored_position(anchored);
  }
}

}  // namespace eng
