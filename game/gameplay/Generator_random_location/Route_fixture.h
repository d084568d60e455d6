#pragma once
// A route record made the way the map's hand-off makes one, for the placeholder map's mission
// and for tests: one Stantion_data per station of `path` (indices into `stations`), each leg the
// straight map distance times 500 (times 0.01 in the tutorial), and one region section for the
// first station and one at each change of region type.
#include <vector>

#include "game/Data_manager/types/Region_data_sm.h"
#include "game/Data_manager/types/Stantion_data_sm.h"
#include "game/gameplay/Generator_settings.h"

namespace rh {

Generator_settings make_route_settings(const std::vector<Stantion_data_sm>& stations,
                                       const std::vector<Region_data_sm>& regions, const std::vector<int>& path,
                                       bool tutorial);

}  // namespace rh
