#pragma once
// The component of a placed chunk: which template it was made from and its place in the line.
#include "engine/core/object.h"
#include "game/gameplay/Generator_random_location/Chunk_sprite.h"

namespace rh {

class Chunk_view : public eng::Component {
 public:
  const Chunk_sprite* data = nullptr;  // the template (owned by the track content)
  int index = -1;                      // in the generator's placed chunks
};

}  // namespace rh
