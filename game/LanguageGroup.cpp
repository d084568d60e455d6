/*
 * Compares the system language with each group's triggers when the component awakes and stops at
 * the first equal string, so the order of Groups decides between groups that share a trigger.
 */
#include "game/LanguageGroup.h"

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/localization/localization.h"
#include "engine/platform/device_info.h"

namespace rh {

void LanguageGroup::awake() { choose(); }

bool LanguageGroup::choose() {
  // An absent setting reads as an empty string too, so both count as no choice yet.
  if (!eng::prefs().get_string(eng::Localization::kLanguageSetting, "").empty()) return false;
  const std::string system = eng::device::system_language();
  for (const LangGroup& g : Groups)
    for (const std::string& trigger : g.triggerLanguages)
      if (trigger == system) {
        eng::log_info("LanguageGroup: {} -> {} ({})", system, g.targetLanguageName, g.targetLanguageCode);
        return eng::localization().set_language(g.targetLanguageName, g.targetLanguageCode, true);
      }
  return false;
}

}  // namespace rh
