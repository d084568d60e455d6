#pragma once
// One station of a route as the track generator, the station zones and the route bar see it.
// Written by the map when a route starts; travels in the hand-off record and the restart point.
#include <string>

#include "engine/core/saved_text.h"
#include "game/map/Map_enums.h"

namespace rh {

struct Stantion_data {
  std::string name = "null";         // localised name when the route was built
  std::string description = "null";  // localised description
  std::string FabricName = "null";   // factory name of the saved station record
  std::string id;                    // the station's text key on the map
  int32_t id_data = -1;              // index of the station record in Data_manager::Stantions
  int32_t num = 0;                   // index in the route as planned (kept when passed stations are cut)
  Stantion_type type = Stantion_type::bulk;
  float dist = 0;         // length of the leg that ends here; 0 for the first station
  bool mission = false;   // an end of the mission or of the add-on mission
  bool AMission = false;  // an end of the add-on mission
  bool Comerce = false;   // the mission's commerce flag, on its start and finish

  RH_SAVED_FIELDS(name, description, FabricName, id, id_data, num, type, dist, mission, AMission, Comerce)
  bool operator==(const Stantion_data&) const = default;
};

}  // namespace rh
