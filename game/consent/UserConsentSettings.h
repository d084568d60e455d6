#pragma once
// The consent manager's settings asset ("UserConsentSettings", data/services/UserConsentSettings.json)
// and its localisation asset ("UserConsentLocalization"): per-locale dialog texts.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/consent/BaseStep.h"

namespace rh::Orva {

struct UserConsentSettings {
  std::string rulesetId;
  std::string termsLink, privacyLink, termsLinkIos, privacyLinkIos;
  std::string companyName;
  std::string companyLogo, secondLogo;
  // Without a drawn dialog the logging stand-in accepts for the player (see GDPRWindowController).
  bool dialogStandInAccepts = false;  // players must see the dialog; true only for automatic play
  std::unique_ptr<BaseStep> initStep;
  std::unique_ptr<BaseStep> prewarmedAttZudStep;
  std::unique_ptr<BaseStep> settingsCmpStep;
  std::vector<std::unique_ptr<BaseStep>> steps;

  // Builds a step by its type name ("GdprStep", "CmpStep", "AttStep", "PrewarmedAttStep",
  // "SettingsCmpStep", "InitStep"); nullptr for an unknown name.
  static std::unique_ptr<BaseStep> MakeStep(const std::string& type);
  // The asset from the content folder; nullopt when it is missing or unreadable.
  static std::optional<UserConsentSettings> Load();
  static UserConsentSettings FromJson(const eng::Json& j);
};

struct UserConsentLocalization {
  struct Entry {
    std::string locale;  // "en-US"
    std::string header, description, accept, terms, privacy;
  };
  std::vector<Entry> entries;

  // The entry for `locale` exactly, else the first with the same language, else the first.
  const Entry* For(const std::string& locale) const;
  static UserConsentLocalization Load();
  static UserConsentLocalization FromJson(const eng::Json& j);
  // The device's locale from the environment ("ru_RU.UTF-8" gives "ru-RU"); "en-US" when unset.
  static std::string DeviceLocale();
};

}  // namespace rh::Orva
