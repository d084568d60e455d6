/*
 * Looks up an employer's localized texts and keeps the reputation that scales rewards. Text keys
 * are built from the employer id, a code for the offer kind and the position in the list, with the
 * record's own text as fallback. Changing ids or reordering texts therefore changes which
 * translation is shown.
 */
#include "game/Data_manager/types/Employer_data_sm.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/localization/localization.h"
#include "game/Data_manager/types/TableVar_data_sm.h"
#include "game/Utils.h"

namespace rh {

std::string Employer_data_sm::getName() const {
  return eng::localization().text_or(fmt::format("Emplayer_{}_name", id), name);
}

void Employer_data_sm::addReputation(float rep) {
  if (!std::isfinite(rep)) {
    eng::log_error("Репутация: добавление не числа отклонено ({})", rep);
    return;
  }
  eng::log_info("Репутация была {}", reputation);
  float next = reputation + rep;
  // Two finite values can still overflow to infinity when added; the old reputation is then kept.
  if (std::isfinite(next)) reputation = next;
  eng::log_info("Стала {}", reputation);
}

void Employer_data_sm::setParams(float rep) {
  // Only reputation comes from the save, and a non-finite value leaves the current one.
  if (std::isfinite(rep)) reputation = rep;
}

float Employer_data_sm::getK() const {
  const eng::Vec2 range = current_table().minMaxKReputation;
  return Utils::remap(0, 1000, range.x, range.y, reputation);
}

std::string Employer_data_sm::pick_text(const std::vector<std::string>& texts, const char* code) const {
  if (texts.empty()) return "НЕТ ЗАПИСИ";
  // Every text of the set can come up, the last one included.
  int n = eng::Random::Range(0, int(texts.size()));
  // The same n picks the key and the fallback, so both name the same line. Employer 3 with "_CR_"
  // and n 1 asks for "Emplayer_3_CR_1".
  return eng::localization().text_or(fmt::format("Emplayer_{}{}{}", id, code, n), texts[size_t(n)]);
}

std::string Employer_data_sm::getDialog(bool commerce, bool inRegion) const {
  if (commerce && inRegion) return pick_text(commerce_inRegion_texts, "_CR_");
  if (commerce) return pick_text(commerce_OutRegion_texts, "_COR_");
  if (inRegion) return pick_text(NonCommerce_inRegion_texts, "_NCR_");
  return pick_text(NonCommerce_OutRegion_texts, "_NCOR_");
}

std::string Employer_data_sm::getAddDialog() const { return pick_text(addMission_texts, "_ADD_"); }

}  // namespace rh
