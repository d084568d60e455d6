#pragma once
// The consent platform's screen opened from the settings window (one at a time).
#include "game/consent/BaseStep.h"

namespace rh::Orva {

class SettingsCmpStep : public BaseStep {
 public:
  const char* TypeName() const override { return "SettingsCmpStep"; }
  // Ready when this run's ready status holds at least one consent.
  bool IsStepReadyToDo(UserConsentContext& context) override;
  eng::Routine DoStep(UserConsentSettings& settings, UserConsentLocalization& localization,
                      UserConsentContext& context) override;
  static bool showing() { return showing_; }

 private:
  static inline bool showing_ = false;  // shared by every run of the step
};

}  // namespace rh::Orva
