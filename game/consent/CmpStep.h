#pragma once
// The consent platform's first-layer screen, shown only when the platform says consent must be
// collected. Waits for the platform at most 20 s (5 s offline) and for the player's answer at
// most kAnswerTimeout.
#include <memory>
#include <vector>

#include "engine/services/consent_platform.h"
#include "game/consent/BaseStep.h"

namespace rh::Orva {

// Shows the first layer and waits for its answer (shared by the start flow and the settings).
// `answered` stays false when no answer came within `timeout` seconds of real time; an answer
// the player gives later still goes into the live manager's context.
struct CmpAnswer {
  bool answered = false;
  bool closed = false;  // given up waiting
  std::vector<eng::CmpConsent> consents;
};
eng::Routine ShowFirstLayerAndWait(std::shared_ptr<CmpAnswer> answer, float timeout);
void ApplyCmpAnswer(const CmpAnswer& answer, UserConsentContext& context);

class CmpStep : public BaseStep {
 public:
  static constexpr float kInitTimeout = 20.0f;
  static constexpr float kOfflineHeadStart = 15.0f;
  static constexpr float kAnswerTimeout = 120.0f;

  const char* TypeName() const override { return "CmpStep"; }
  bool IsStepReadyToDo(UserConsentContext&) override { return true; }
  eng::Routine DoStep(UserConsentSettings& settings, UserConsentLocalization& localization,
                      UserConsentContext& context) override;
};

}  // namespace rh::Orva
