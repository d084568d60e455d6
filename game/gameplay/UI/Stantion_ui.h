#pragma once
// The station menu. For now only what the track generator sets: the station records around the
// train and the add-on mission button's state. The station menu fills the rest of this class.
#include <optional>

#include "engine/core/object.h"
#include "game/map/Stantion_data.h"

namespace rh {

class Stantion_ui : public eng::Component {
 public:
  std::optional<Stantion_data> prevData, data, nextData;
  bool addMissionInteractable = true;

  void AddMissionButtonInteractable(bool on) { addMissionInteractable = on; }
};

}  // namespace rh
