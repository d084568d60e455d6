/*
 * Gives a piece a new random look each time it is placed. Places_trees first swaps tree positions,
 * then sets depth, mirroring and visibility tree by tree, skipping empty handles; copy_renderer
 * serves the code that duplicates pieces.
 */
#include "game/gameplay/Parallax_chanks_trees/Rnd_trees.h"

#include "engine/core/random.h"

namespace rh {

void Rnd_trees::awake() {
  if (!spriteRenderer) spriteRenderer = game_object().get_component<eng::SpriteRenderer>();
}

void Rnd_trees::Places_trees(float max_depth) {
  if (eng::SpriteRenderer* r = spriteRenderer.get(); r && r->size.x > 0)
    width_block = r->size.x * game_object().lossy_scale().x;
  const int slots = int(trees.size());
  for (int i = 0; i < slots; ++i) {
    eng::SpriteRenderer* t = trees[size_t(i)].get();
    if (!t) continue;
    // The draw is a whole number from 0 to 100 and the comparison is strict, so a chance of 30
    // passes for 0 to 29 and a chance of 0 never does.
    if (chance_move > float(eng::Random::Range(0, 101))) {
      // A swap into an empty slot does nothing.
      eng::SpriteRenderer* other = trees[size_t(eng::Random::Range(0, slots))].get();
      if (other && other != t) {
        eng::Vec3 a = t->game_object().local_position(), b = other->game_object().local_position();
        t->game_object().set_local_position(b);
        other->game_object().set_local_position(a);
      }
    }
  }
  for (auto& h : trees) {
    eng::SpriteRenderer* t = h.get();
    if (!t) continue;
    eng::GameObject& go = t->game_object();
    eng::Vec3 p = go.local_position();
    go.set_local_position({p.x, p.y, eng::Random::Range(0.0f, max_depth)});
    if (chance_invert > float(eng::Random::Range(0, 101))) {
      eng::Vec3 s = go.local_scale();
      // Flips the present scale, so the result depends on how earlier calls left the tree.
      go.set_local_scale({-s.x, s.y, s.z});
    }
    // Near a station 80 - 100 = -20 is below every draw, so the tree is hidden.
    go.set_active(chance_active - minusChance > float(eng::Random::Range(0, 101)));
  }
}

// Copies the drawing settings only; position and scale are left to the caller. The material is
// shared, not duplicated.
eng::SpriteRenderer* copy_renderer(const eng::SpriteRenderer& from, eng::GameObject* to) {
  auto* r = to->add_component<eng::SpriteRenderer>();
  r->sprite = from.sprite;
  r->color = from.color;
  r->flip_x = from.flip_x;
  r->flip_y = from.flip_y;
  r->size = from.size;
  r->pivot = from.pivot;
  r->pixels_per_unit = from.pixels_per_unit;
  r->sorting_layer = from.sorting_layer;
  r->order_in_layer = from.order_in_layer;
  r->shared_material = from.shared_material;
  return r;
}

const eng::Material* Rnd_trees::GetMaterial() const {
  eng::SpriteRenderer* r = spriteRenderer.get();
  return r ? r->shared_material.get() : nullptr;
}

}  // namespace rh
