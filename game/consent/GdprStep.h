#pragma once
// The manager's own GDPR dialog: shown until the player accepts, skipped once answered.
#include "game/consent/BaseStep.h"

namespace rh::Orva {

class GdprStep : public BaseStep {
 public:
  const char* TypeName() const override { return "GdprStep"; }
  bool IsStepReadyToDo(UserConsentContext&) override { return true; }
  eng::Routine DoStep(UserConsentSettings& settings, UserConsentLocalization& localization,
                      UserConsentContext& context) override;
};

}  // namespace rh::Orva
