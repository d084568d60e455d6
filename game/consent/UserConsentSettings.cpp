/*
 * Turns two JSON assets into the consent manager's settings and dialog texts, and picks the text
 * entry for a locale. Step names become step objects through MakeStep and keep their order in the
 * file, which is the order the flow runs them in. Unusable list entries are skipped, while a
 * settings file that cannot be read or is not an object gives no settings at all.
 */
#include "game/consent/UserConsentSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/outside_file.h"
#include "engine/core/paths.h"
#include "engine/services/service_settings.h"
#include "game/consent/AttStep.h"
#include "game/consent/CmpStep.h"
#include "game/consent/GdprStep.h"
#include "game/consent/InitStep.h"
#include "game/consent/PrewarmedAttStep.h"
#include "game/consent/SettingsCmpStep.h"

namespace rh::Orva {

using eng::services::setting_bool;
using eng::services::setting_string;

std::unique_ptr<BaseStep> UserConsentSettings::MakeStep(const std::string& type) {
  if (type == "InitStep") return std::make_unique<InitStep>();
  if (type == "GdprStep") return std::make_unique<GdprStep>();
  if (type == "CmpStep") return std::make_unique<CmpStep>();
  if (type == "SettingsCmpStep") return std::make_unique<SettingsCmpStep>();
  if (type == "AttStep") return std::make_unique<AttStep>();
  if (type == "PrewarmedAttStep") return std::make_unique<PrewarmedAttStep>();
  return nullptr;
}

UserConsentSettings UserConsentSettings::FromJson(const eng::Json& j) {
  UserConsentSettings s;
  s.rulesetId = setting_string(j, "rulesetId");
  s.termsLink = setting_string(j, "termsLink");
  s.privacyLink = setting_string(j, "privacyLink");
  s.termsLinkIos = setting_string(j, "termsLinkIos");
  s.privacyLinkIos = setting_string(j, "privacyLinkIos");
  s.companyName = setting_string(j, "companyName");
  s.companyLogo = setting_string(j, "companyLogo");
  s.secondLogo = setting_string(j, "secondLogo");
  // The member's own default is passed in, so a missing key leaves it false.
  s.dialogStandInAccepts = setting_bool(j, "dialogStandInAccepts", s.dialogStandInAccepts);
  // These three steps are made whatever the "steps" list holds; the list only adds the ones that
  // the flow walks through.
  s.initStep = std::make_unique<InitStep>();
  s.prewarmedAttZudStep = std::make_unique<PrewarmedAttStep>();
  s.settingsCmpStep = std::make_unique<SettingsCmpStep>();
  if (auto it = j.find("steps"); it != j.end() && it->is_array())
    for (const auto& name : *it) {
      if (!name.is_string()) continue;
      if (auto step = MakeStep(name.get<std::string>())) s.steps.push_back(std::move(step));
      else eng::log_warning("[Zarn User Consent Manager] unknown step \"{}\" in settings", name.get<std::string>());
    }
  return s;
}

std::optional<UserConsentSettings> UserConsentSettings::Load() {
  const auto path = eng::paths::content_dir() / "services" / "UserConsentSettings.json";
  // A settings file with comments, which only the tree parser takes: kept to a settings size.
  eng::outside::FileText read = eng::outside::read_file(path, size_t(64) << 10, "[Zarn User Consent Manager]");
  if (!read.ok()) return std::nullopt;
  // The arguments switch exceptions off and comments on. A syntax error then gives a discarded
  // value, which the object test below turns into nullopt.
  eng::Json j = eng::Json::parse(read.text, nullptr, false, true);
  if (!j.is_object()) {
    eng::log_error("[Zarn User Consent Manager] {} is not a JSON object", path.string());
    return std::nullopt;
  }
  return FromJson(j);
}

// With entries "en-US" and "ru-RU", "ru-BY" finds no exact match and takes "ru-RU" by language,
// while "fr-FR" falls back to "en-US". Null comes back only when there are no entries. The pointer
// leads into `entries`, so it lasts until that vector changes.
const UserConsentLocalization::Entry* UserConsentLocalization::For(const std::string& locale) const {
  for (const auto& e : entries)
    if (e.locale == locale) return &e;
  const std::string lang = locale.substr(0, locale.find('-'));
  for (const auto& e : entries)
    if (e.locale.substr(0, e.locale.find('-')) == lang) return &e;
  return entries.empty() ? nullptr : &entries.front();
}

UserConsentLocalization UserConsentLocalization::FromJson(const eng::Json& j) {
  UserConsentLocalization l;
  if (auto it = j.find("entries"); it != j.end() && it->is_array())
    for (const auto& e : *it) {
      if (!e.is_object()) continue;
      l.entries.push_back(Entry{setting_string(e, "locale"), setting_string(e, "header"),
                                setting_string(e, "description"), setting_string(e, "accept"),
                                setting_string(e, "terms"), setting_string(e, "privacy")});
    }
  return l;
}

UserConsentLocalization UserConsentLocalization::Load() {
  return FromJson(eng::services::load_settings("UserConsentLocalization.json"));
}

std::string UserConsentLocalization::DeviceLocale() {
  // The order follows POSIX precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG. An
  // empty variable counts as unset.
  const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* v : vars) {
    const char* value = std::getenv(v);
    if (!value || !*value) continue;
    std::string s = value;
    // Cuts the encoding and the modifier: "de_DE@euro" becomes "de_DE" and is returned as "de-DE".
    // "C.UTF-8" becomes "C", which names no language, so the next variable is tried.
    s = s.substr(0, s.find_first_of(".@"));
    if (s == "C" || s == "POSIX" || s.empty()) continue;
    for (char& c : s)
      if (c == '_') c = '-';
    return s;
  }
  return "en-US";
}

}  // namespace rh::Orva
