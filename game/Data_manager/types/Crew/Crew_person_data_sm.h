#pragma once
// One crew member: skins and clothes, and progress 0..100 that unlocks perks and reports
// analytics events at fixed thresholds.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/saved_text.h"
#include "game/Data_manager/types/Crew/Crew_enums.h"
#include "game/Data_manager/types/Crew/Crew_person_skin_data_sm.h"
#include "game/Data_manager/types/Record_event.h"

namespace rh {

struct Crew_person_data_sm {
  static constexpr int kThresholdCount = 4;

  int32_t id = 0;
  std::vector<Crew_person_skin_data_sm> Skins;
  int32_t SelectSkin = 0;
  float Progress = 0;                                                      // 0..100
  int32_t EventProgressId = 0;                                             // index of the next threshold to report
  std::array<float, kThresholdCount> eventProgressPoint{50, 70, 90, 100};  // fixed, not saved
  Crew_type Type = Crew_type::Driver;
  Record_event<> OnChangeProgress;  // spare hook, not saved

  RH_SAVED_FIELDS(id, Skins, SelectSkin, Progress, EventProgressId, Type)
  bool operator==(const Crew_person_data_sm&) const = default;

  // Chooses the skin and raises the crew's onChangeSkin.
  void setSelectSkin(int32_t skin);
  // The icon of the chosen clothes of the chosen skin, when both are valid and open.
  std::optional<eng::AssetRef> getAvatar() const;
  std::string getName() const { return "Ошибка запроса имени команды"; }
  // Reports (analytics "driver"/"mechanic" with the progress, flushed at once) every threshold
  // reached and not reported yet.
  void ProgressEvent();
  // Load merge.
  void setParams(const Crew_person_data_sm& saved);
};

}  // namespace rh
