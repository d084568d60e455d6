/*
 * Stores the clothes choice of a skin and merges saved open flags by position, leaving icons and
 * prices as they are, so reordering Wears would move saved unlocks to other clothes.
 */
#include "game/Data_manager/types/Crew/Crew_person_skin_data_sm.h"

#include <algorithm>

#include "game/Data_manager/Data_manager.h"

namespace rh {

void Crew_person_skin_data_sm::setSelectClothe(int32_t id) {
  SelectClothes = id;
  if (Data_manager::Instance) Data_manager::Instance->Crew.onChangeSkin.raise();
}

void Crew_person_skin_data_sm::setParams(const Crew_person_skin_data_sm& saved) {
  isOpen = saved.isOpen;
  SelectClothes = saved.SelectClothes;
  size_t n = std::min(Wears.size(), saved.Wears.size());
  for (size_t i = 0; i < n; ++i) Wears[i].isOpen = saved.Wears[i].isOpen;
}

}  // namespace rh
