#pragma once
// One skin of a crew member with its clothes.
#include <string>
#include <vector>

#include "engine/core/saved_text.h"
#include "game/Data_manager/types/Crew/Crew_person_clothes_data_sm.h"

namespace rh {

struct Crew_person_skin_data_sm {
  std::string name;
  bool isOpen = false;
  int32_t SelectClothes = 0;  // saved as "SelectСlothes" (with a Cyrillic capital Es)
  std::vector<Crew_person_clothes_data_sm> Wears;

  // The saved key of SelectClothes, exactly as older saves spell it.
  static constexpr const char* kSelectClothesKey = "Select\xD0\xA1lothes";

  template <class V>
  void visit_fields(V&& v) {
    v("name", name);
    v("isOpen", isOpen);
    v(kSelectClothesKey, SelectClothes);
    v("Wears", Wears);
  }
  bool operator==(const Crew_person_skin_data_sm&) const = default;

  // Chooses the clothes and raises the crew's onChangeSkin.
  void setSelectClothe(int32_t id);
  // Load merge: the open flag, the choice, and the open flags of the clothes both lists have.
  void setParams(const Crew_person_skin_data_sm& saved);
};

}  // namespace rh
