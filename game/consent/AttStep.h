#pragma once
// A tracking-permission step of the Apple platforms: never ready on the desktop.
#include "game/consent/BaseStep.h"

namespace rh::Orva {

class AttStep : public BaseStep {
 public:
  const char* TypeName() const override { return "AttStep"; }
  bool IsStepReadyToDo(UserConsentContext&) override { return false; }
  eng::Routine DoStep(UserConsentSettings& settings, UserConsentLocalization& localization,
                      UserConsentContext& context) override;
};

}  // namespace rh::Orva
