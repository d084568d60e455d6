#pragma once
// A station piece on the track: one per placed station. The track generator places it, makes its
// trigger area (makeZone, sized by the station template) and calls init with the station's route
// record and its neighbours; the records go to the piece and to its zone.
#include <optional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/map/Stantion_data.h"

namespace rh {

class Stantion_gp_zone;

class Stantion_gp_base : public eng::Component {
 public:
  eng::Vec3 PlacePosition;  // local point that rests on the chunk's top point
  Stantion_data data;
  std::optional<Stantion_data> prev_data, next_data;  // none at the route's first / last station
  eng::Handle<Stantion_gp_zone> zone;

  void init(const Stantion_data& d, std::optional<Stantion_data> p, std::optional<Stantion_data> n);
  // The trigger area as a child "Stantion_gp_zone": a box of `size` standing on the rail
  // (PlacePosition is the rail's point), on the trigger layer. A size of 0 makes none.
  Stantion_gp_zone* makeZone(eng::Vec2 size);
};

}  // namespace rh
