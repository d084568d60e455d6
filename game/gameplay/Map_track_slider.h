#pragma once
// The route progress bar. For now only what the track generator hands it: the first station's
// num, the track length and the station positions. The route bar fills the rest of this class.
#include <vector>

#include "engine/core/object.h"
#include "game/map/Stantion_data.h"

namespace rh {

class Map_track_slider : public eng::Component {
 public:
  int StartNum = 0;
  float width = 0;
  std::vector<float> positions;  // the first station's x, then each later station building's
  std::vector<Stantion_data> stations;

  void setSlider(float width, const std::vector<float>& positions, const std::vector<Stantion_data>& stations) {
    this->width = width;
    this->positions = positions;
    this->stations = stations;
  }
};

}  // namespace rh
