#pragma once
// Configures and starts the consent platform (always ready; does not wait for its answer).
#include "game/consent/BaseStep.h"

namespace rh::Orva {

class InitStep : public BaseStep {
 public:
  const char* TypeName() const override { return "InitStep"; }
  bool IsStepReadyToDo(UserConsentContext&) override { return true; }
  eng::Routine DoStep(UserConsentSettings& settings, UserConsentLocalization& localization,
                      UserConsentContext& context) override;
};

}  // namespace rh::Orva
