/*
 * Supplies a station's localized texts, its factory progress and its cargo matching. The texts are
 * looked up by id_data and fall back to the record's own strings. Progress is capped by the table
 * in force, so that table must be loaded before progress is added.
 */
#include "game/Data_manager/types/Stantion_data_sm.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/localization/localization.h"
#include "game/Data_manager/types/TableVar_data_sm.h"

namespace rh {

std::string Stantion_data_sm::getName() const {
  return eng::localization().text_or(fmt::format("Stantion_{}_name", id_data), name);
}
std::string Stantion_data_sm::getDescription() const {
  return eng::localization().text_or(fmt::format("Stantion_{}_description", id_data), description);
}
std::string Stantion_data_sm::getFabricName() const {
  return eng::localization().text_or(fmt::format("Stantion_{}_fabric", id_data), FabricName);
}
std::string Stantion_data_sm::getResourcesName() const {
  return eng::localization().text_or(fmt::format("Stantion_{}_resource", id_data), ResourceName);
}

// Load merge: only progress comes from the save, while texts, cargo lists and road links stay as
// designed.
void Stantion_data_sm::setParams(const Stantion_data_sm& saved) { progress = saved.progress; }

void Stantion_data_sm::addProgress(float p) {
  if (std::isnan(p)) {
    eng::log_error("Добавление не корректного прогресса для станции: NaN");
    return;
  }
  float old = progress;
  eng::log_info("Прогресс станции был {}", old);
  float next = progress + p;
  float cap = current_table().maxStantionProgress;
  // An infinite p passes the NaN test and ends here at the cap, or at 0 when negative.
  if (next > cap) next = cap;
  if (next < 0) next = 0;
  progress = std::isfinite(next) ? next : old;
  eng::log_info("Стал {}", progress);
}

bool Stantion_data_sm::isImportCargo(int32_t id_cargo) const {
  return std::find(id_cargo_import.begin(), id_cargo_import.end(), id_cargo) != id_cargo_import.end();
}
bool Stantion_data_sm::isExportCargo(int32_t id_cargo) const {
  return std::find(id_cargo_export.begin(), id_cargo_export.end(), id_cargo) != id_cargo_export.end();
}

int32_t Stantion_data_sm::returnCargoTransfer(const std::vector<int32_t>& exports) const {
  // Imports {1, 2} against exports {1, 2, 2} give pairs {1, 2, 2}, so 2 is drawn two times in
  // three. The indexing relies on Range leaving out its upper bound.
  std::vector<int32_t> pairs;
  for (int32_t imp : id_cargo_import)
    for (int32_t exp : exports)
      if (imp == exp) pairs.push_back(imp);
  if (pairs.empty()) return -1;
  return pairs[size_t(eng::Random::Range(0, int(pairs.size())))];
}

}  // namespace rh
