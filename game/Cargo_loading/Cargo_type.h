#pragma once
// The component on every cargo piece: its cargo record id (written when the piece is made from
// the record) and whether the run removes its own picture when it rebuilds the piece from a
// saved car (the car then shows the piece through its own slots).
#include <cstdint>

#include "engine/core/object.h"

namespace rh {

class Cargo_type : public eng::Component {
 public:
  int32_t id_data = 0;
  bool RemoveSprite = true;

  // By world height: -1 when this piece is higher, 1 when lower, 0 when level.
  int CompareTo(const Cargo_type& other) const;
};

}  // namespace rh
