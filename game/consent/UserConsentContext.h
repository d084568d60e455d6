#pragma once
// The consent state: the stored answers ("cons", "consatt", "conscmp", "consver"; every write
// is flushed at once) and what the consent platform said in this run.
#include <optional>
#include <string>
#include <vector>

#include "engine/services/consent_platform.h"

namespace rh {

struct ConsentVersion {
  int major = 0, minor = 0, build = 0;
  std::string text() const;
};

class UserConsentContext {
 public:
  explicit UserConsentContext(ConsentVersion version) : version(version) {}

  // "cons" present and above 0, read straight from the stored settings.
  static bool StoredGdprConsent();

  bool GdprConsent() const { return StoredGdprConsent(); }
  void SetGdprConsent(bool given);  // true stores 1, false deletes the key
  bool GdprEverAnswered() const;

  void SetAttAnswered();
  bool AttEverAnswered() const;

  void SetCmpAnswered();
  void ResetCmpAnswered();
  bool CmpEverShown() const;

  void SaveVersionOfZudAsCurrent();

  std::vector<eng::CmpConsent> CmpConsents;
  std::optional<eng::CmpReadyStatus> CmpReadyStatus;
  bool CmpInitializationError = false;
  bool isAttShownThisTime = false;
  bool isGdprShownThisTime = false;
  bool isCmpShownThisTime = false;
  ConsentVersion version;
};

}  // namespace rh
