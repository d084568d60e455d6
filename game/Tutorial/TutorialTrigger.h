#pragma once
// A tutorial trigger placed on the track. For now only its id (data/track/props.json names the
// four: "tutorial_station", "tutorial_sand", "tutorial_add_mission", "tutorial_tow"); the
// tutorial fills the rest.
#include <string>

#include "engine/core/object.h"

namespace rh {

class TutorialTrigger : public eng::Component {
 public:
  std::string id;
};

}  // namespace rh
