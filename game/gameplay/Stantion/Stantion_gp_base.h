#pragma once
// A station zone on the track. For now only what the track generator calls: the place point
// that rests on the track, and init with the station's record and its neighbours. The station
// zone fills the rest of this class.
#include <optional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/map/Stantion_data.h"

namespace rh {

class Stantion_gp_base : public eng::Component {
 public:
  eng::Vec3 PlacePosition;  // local point that rests on the chunk's top point
  Stantion_data data;
  std::optional<Stantion_data> previous, next;

  void init(const Stantion_data& station, std::optional<Stantion_data> prev, std::optional<Stantion_data> nxt) {
    data = station;
    previous = std::move(prev);
    next = std::move(nxt);
  }
};

}  // namespace rh
