/*
 * Keeps one crew member's chosen skin, progress and reported thresholds consistent.
 * EventProgressId points at the next threshold to report; ProgressEvent moves it forward as
 * Progress grows, and setParams rebuilds it on load. Skin choices are stored unchecked, and
 * getAvatar validates them when the icon is needed.
 */
#include "game/Data_manager/types/Crew/Crew_person_data_sm.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/services/analytics.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Data_manager/types/Record_math.h"

namespace rh {

void Crew_person_data_sm::setSelectSkin(int32_t skin) {
  SelectSkin = skin;
  // Raised on the global crew even when the index is unchanged, so listeners must cope with
  // repeats.
  if (Data_manager::Instance) Data_manager::Instance->Crew.onChangeSkin.raise();
}

std::optional<eng::AssetRef> Crew_person_data_sm::getAvatar() const {
  // The range test comes first because it guards the index used for isOpen.
  if (!in_range(SelectSkin, Skins.size()) || !Skins[size_t(SelectSkin)].isOpen) {
    eng::log_warning("Скин закрыт или не найден");
    return std::nullopt;
  }
  const auto& skin = Skins[size_t(SelectSkin)];
  if (!in_range(skin.SelectClothes, skin.Wears.size()) || !skin.Wears[size_t(skin.SelectClothes)].isOpen) {
    eng::log_warning("Одежда закрыта или не найдена");
    return std::nullopt;
  }
  return skin.Wears[size_t(skin.SelectClothes)].icon;
}

void Crew_person_data_sm::ProgressEvent() {
  // A saved index outside the thresholds is brought back into them first.
  EventProgressId = std::clamp<int32_t>(EventProgressId, 0, kThresholdCount);
  const char* name = crew_type_lower(Type);
  // One call can report several thresholds. From index 0 with progress 75 it sends two events, for
  // 50 and 70, both carrying 75, and stops at index 2.
  while (EventProgressId < kThresholdCount && Progress >= eventProgressPoint[size_t(EventProgressId)]) {
    eng::Json params = eng::Json::object();
    params["progress"] = eng::saved::float_for_json(Progress);
    eng::analytics().report_event(name, params);
    eng::analytics().flush();
    eng::log_info("Crew: progress {} {}", name, Progress);
    EventProgressId = std::min(EventProgressId + 1, kThresholdCount);
  }
}

void Crew_person_data_sm::setParams(const Crew_person_data_sm& saved) {
  // Assigned directly rather than through setSelectSkin, so loading raises no onChangeSkin.
  SelectSkin = saved.SelectSkin;
  Progress = std::clamp(saved.Progress, 0.0f, 100.0f);
  EventProgressId = std::clamp<int32_t>(saved.EventProgressId, 0, kThresholdCount);
  // Thresholds passed strictly are taken as reported; one reached exactly is reported next time.
  while (EventProgressId < kThresholdCount && Progress > eventProgressPoint[size_t(EventProgressId)]) ++EventProgressId;
  eng::log_info("Crew: {}", EventProgressId);
  // Skins beyond the shorter list keep their current state.
  size_t n = std::min(Skins.size(), saved.Skins.size());
  for (size_t i = 0; i < n; ++i) {
    Skins[i].isOpen = saved.Skins[i].isOpen;
    Skins[i].setParams(saved.Skins[i]);
  }
}

}  // namespace rh
