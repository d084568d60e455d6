#pragma once
// The locomotive's crew: a driver and a mechanic.
#include "engine/core/saved_text.h"
#include "game/Data_manager/types/Crew/Crew_person_data_sm.h"
#include "game/Data_manager/types/Record_event.h"

namespace rh {

struct Crew_data_sm {
  Crew_person_data_sm Driver;
  Crew_person_data_sm Mechanic;
  Record_event<> onChangeSkin;     // a skin or clothes choice changed
  Record_event<> onProgresChange;  // crew progress changed

  Crew_data_sm() { Mechanic.Type = Crew_type::Mechanic; }

  RH_SAVED_FIELDS(Driver, Mechanic)
  bool operator==(const Crew_data_sm&) const = default;

  // The member of a type; nullptr (logged) for any other value.
  Crew_person_data_sm* getPersone(Crew_type type);
  const Crew_person_data_sm* getPersone(Crew_type type) const;
  // Opens and selects skin `id` for both members.
  void Open(int32_t id);
  bool isOpenSkin(int32_t id) const;
  // Crew progress after a completed mission over `countStantion` route stations.
  void addReputation(int32_t countStantion);
  // Load merge of both members; nothing when there is no saved crew.
  void setParams(const Crew_data_sm* saved);
};

}  // namespace rh
