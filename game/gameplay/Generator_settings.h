#pragma once
// The route of a run as the map hands it to the driving scene: the stations in order with the
// length of each leg, and the region sections the route crosses.
#include <string>
#include <vector>

#include "engine/core/saved_text.h"
#include "game/gameplay/Gen_set_region_container.h"
#include "game/map/Stantion_data.h"

namespace rh {

struct Generator_settings {
  std::string Finish_stantion_id;                           // id of the finish station
  std::vector<Stantion_data> Stantions;                     // route order
  std::vector<Gen_set_region_container> Region_Containers;  // route order

  RH_SAVED_FIELDS(Finish_stantion_id, Stantions, Region_Containers)
  bool operator==(const Generator_settings&) const = default;
};

}  // namespace rh
