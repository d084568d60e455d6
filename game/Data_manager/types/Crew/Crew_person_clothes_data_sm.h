#pragma once
// One set of clothes of a crew skin.
#include "engine/core/saved_text.h"

namespace rh {

struct Crew_person_clothes_data_sm {
  bool isOpen = false;
  eng::AssetRef icon;  // the avatar shown for the crew member
  float CostGold = 100;

  RH_SAVED_FIELDS(isOpen, icon, CostGold)
  bool operator==(const Crew_person_clothes_data_sm&) const = default;
};

}  // namespace rh
