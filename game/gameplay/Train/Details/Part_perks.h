#pragma once
// The crew perk item of a type in the game state's perk table, for the parts to link at their
// set-up; nullptr without a game state or without that perk (a missing perk counts as inactive).
#include "game/Data_manager/Data_manager.h"

namespace rh {

inline Crew_perks_data_sm::PerkItem* part_perk(Perk_Type type) {
  return Data_manager::Instance ? Data_manager::Instance->Perks.getPerk(type) : nullptr;
}

// The perk item is linked and in force.
inline bool perk_on(const Crew_perks_data_sm::PerkItem* item) { return item && item->getStatus(); }

}  // namespace rh
