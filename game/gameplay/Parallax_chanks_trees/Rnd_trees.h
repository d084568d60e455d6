#pragma once
// One scenery piece: a strip picture with trees on it, redressed each time the row recycles it.
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace rh {

class Rnd_trees : public eng::Component {
 public:
  float chance_active = 80;  // percent: a tree is shown
  float minusChance = 0;     // taken off chance_active (100 near stations)
  float chance_invert = 50;  // percent: a tree is mirrored
  float chance_move = 30;    // percent: a tree swaps place with another
  std::vector<eng::Handle<eng::SpriteRenderer>> trees;
  float width_block = 100;
  eng::Handle<eng::SpriteRenderer> spriteRenderer;

  void awake() override;
  // Shuffles, mirrors, sinks and shows or hides the trees.
  void Places_trees(float max_depth);
  const eng::Material* GetMaterial() const;
};

// A new renderer on `to` drawing what `from` draws (the engine has no object copies).
eng::SpriteRenderer* copy_renderer(const eng::SpriteRenderer& from, eng::GameObject* to);

}  // namespace rh
