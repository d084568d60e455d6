/*
 * Keeps a process-wide list of the enabled canvases and turns those of one world into a flat list
 * of graphics in drawing order. A pass goes through collect(): it picks and sorts the canvases,
 * fits each root to the frame, runs two layout passes over its tree, then walks the tree to gather
 * alpha, clipping and interaction flags. The order matters, because the walk reads screen
 * rectangles that the layout must already have settled.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/graphics.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace eng {

namespace {
std::vector<Canvas*>& canvases() {
  static std::vector<Canvas*> list;
  return list;
}

// Children go before their parent, so a fitter or group here runs once everything below it has
// been sized.
void layout_sizes_pass(GameObject* o) {
  for (GameObject* c : o->children())
    if (c->active_in_hierarchy()) layout_sizes_pass(c);
  if (auto* f = o->get_component<ContentSizeFitter>(); f && f->is_active_and_enabled()) f->fit();
  if (auto* g = o->get_component<LayoutGroup>(); g && g->is_active_and_enabled()) g->set_layout();
}

// Parents go before children: each group runs a second time, now after its ancestors' groups, and
// each transform is synced before those below it.
void layout_place_pass(GameObject* o) {
  if (auto* g = o->get_component<LayoutGroup>(); g && g->is_active_and_enabled()) g->set_layout();
  if (auto* rt = o->get_component<RectTransform>()) rt->sync();
  for (GameObject* c : o->children())
    if (c->active_in_hierarchy()) layout_place_pass(c);
}

// The inherited state is passed by value, so what a group or mask changes reaches its own subtree
// and not its siblings.
void walk(GameObject* o, float alpha, bool clipped, Rect clip, bool raycastable, bool interactable,
          std::vector<UiItem>& out) {
  if (!o->active_in_hierarchy() || o->destroy_pending()) return;
  if (auto* g = o->get_component<CanvasGroup>(); g && g->is_active_and_enabled()) {
    alpha *= clamp01(g->alpha);
    raycastable = raycastable && g->blocks_raycasts;
    interactable = interactable && g->interactable;
  }
  for (auto& c : o->components()) {
    if (!c->is_active_and_enabled()) continue;
    if (auto* gr = dynamic_cast<Graphic*>(c.get())) out.push_back({gr, alpha, clipped, clip, raycastable, interactable});
  }
  // The mask is read after the object's own graphics were listed, so it clips the children but not
  // those graphics.
  if (auto* m = o->get_component<RectMask>(); m && m->is_active_and_enabled()) {
    if (auto* rt = o->get_component<RectTransform>()) {
      Rect r = rt->screen_rect();
      // Nested masks intersect. A clip spanning x 0 to 100 and a mask spanning 80 to 150 leave x
      // 80 with width 20; rectangles that don't meet give a zero size rather than a negative one.
      if (clipped) {
        float x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
        float x1 = std::min(r.x + r.w, clip.x + clip.w), y1 = std::min(r.y + r.h, clip.y + clip.h);
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
      }
      clip = r;
      clipped = true;
    }
  }
  for (GameObject* c : o->children()) walk(c, alpha, clipped, clip, raycastable, interactable, out);
}
}  // namespace

const std::vector<Canvas*>& Canvas::all() { return canvases(); }

float Canvas::scale_factor() const {
  Vec2 s = screen_size();
  // A frame or reference without area has no usable ratio, and the logarithms below need positive
  // values.
  if (reference_resolution.x <= 0 || reference_resolution.y <= 0 || s.x <= 0 || s.y <= 0) return 1.0f;
  // With a 1920×1080 reference, a 3840×1080 frame gives lw = 1 and lh = 0; a match of 0.5 yields
  // 2^0.5, about 1.41.
  float lw = std::log2(s.x / reference_resolution.x), lh = std::log2(s.y / reference_resolution.y);
  return std::exp2(lw + (lh - lw) * clamp01(match_width_or_height));
}

Vec2 Canvas::size() const {
  Vec2 s = screen_size();
  float k = scale_factor();
  return {s.x / k, s.y / k};
}

void Canvas::refresh() {
  GameObject& go = game_object();
  Vec2 s = screen_size();
  float k = scale_factor();
  go.set_local_position({s.x * 0.5f, s.y * 0.5f, 0});
  go.set_local_scale({k, k, 1});
  go.set_local_rotation(0);
  if (auto* rt = go.get_component<RectTransform>()) {
    rt->anchor_min = rt->anchor_max = rt->pivot = {0.5f, 0.5f};
    rt->size_delta = size();
    rt->sync();
  }
}

void Canvas::awake() {
  if (!game_object().get_component<RectTransform>()) game_object().add_component<RectTransform>();
  refresh();
}

void Canvas::on_enable() { canvases().push_back(this); }
void Canvas::on_disable() { std::erase(canvases(), this); }

namespace ui {

void rebuild_layout(GameObject* root) {
  if (!root) return;
  layout_sizes_pass(root);
  layout_place_pass(root);
}

bool groups_allow_interaction(const GameObject* obj) {
  for (const GameObject* o = obj; o; o = o->parent())
    if (auto* g = o->get_component<CanvasGroup>(); g && g->is_active_and_enabled() && !g->interactable) return false;
  return true;
}

std::vector<UiItem> collect(World& world) {
  std::vector<Canvas*> list;
  for (Canvas* c : canvases())
    if (&c->world() == &world && c->live()) list.push_back(c);
  // The stable sort keeps canvases of equal sort_order in the order they were enabled.
  std::stable_sort(list.begin(), list.end(), [](Canvas* a, Canvas* b) { return a->sort_order < b->sort_order; });
  std::vector<UiItem> out;
  for (Canvas* c : list) {
    // A canvas nested in another canvas is walked as a part of it.
    if (c->game_object().parent() && c->game_object().parent()->get_component_in_parent<Canvas>()) continue;
    c->refresh();
    rebuild_layout(&c->game_object());
    walk(&c->game_object(), 1.0f, false, {}, true, true, out);
  }
  return out;
}

}  // namespace ui

}  // namespace eng
