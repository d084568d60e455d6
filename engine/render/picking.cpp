/*
 * Tests the point against each live drawable's bounding rectangle, climbs from a hit to the
 * nearest object carrying the tag, then sorts the hits before dropping repeats.
 */
#include "engine/render/picking.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/sprite.h"

namespace eng {

std::vector<GameObject*> objects_at(World& world, Vec2 p, std::string_view tag) {
  std::vector<std::pair<const Renderable*, GameObject*>> hits;
  for (const Renderable* r : Renderable::all()) {
    if (&r->world() != &world || !r->live()) continue;
    Rect b = r->world_bounds();
    // Skipped only when flat both ways: a zero-width line with some height can still be hit, since
    // edges count.
    if (b.w <= 0 && b.h <= 0) continue;
    if (p.x < b.x || p.x > b.x + b.w || p.y < b.y || p.y > b.y + b.h) continue;
    GameObject* o = &r->game_object();
    while (o && !o->compare_tag(tag)) o = o->parent();
    if (o) hits.emplace_back(r, o);
  }
  std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
    if (a.first->sorting_layer != b.first->sorting_layer) return a.first->sorting_layer > b.first->sorting_layer;
    if (a.first->order_in_layer != b.first->order_in_layer) return a.first->order_in_layer > b.first->order_in_layer;
    return a.first->sequence() > b.first->sequence();
  });
  std::vector<GameObject*> out;
  // Hits are topmost first, so an object keeps the place of its highest drawable: A, B, A gives A,
  // B.
  for (const auto& h : hits)
    if (std::find(out.begin(), out.end(), h.second) == out.end()) out.push_back(h.second);
  return out;
}

}  // namespace eng
