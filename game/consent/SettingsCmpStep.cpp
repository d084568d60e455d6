/*
 * Shows the consent platform's first layer outside the start flow and applies the answer to the
 * context. The shared showing_ flag goes up before the first wait and down at the end, so an
 * overlapping call returns at once.
 */
#include "game/consent/SettingsCmpStep.h"

#include <memory>

#include "game/consent/CmpStep.h"
#include "game/consent/UserConsentContext.h"
#include "game/consent/UserConsentManager.h"

namespace rh::Orva {

bool SettingsCmpStep::IsStepReadyToDo(UserConsentContext& context) {
  return context.CmpReadyStatus && !context.CmpReadyStatus->consents.empty();
}

eng::Routine SettingsCmpStep::DoStep(UserConsentSettings&, UserConsentLocalization&, UserConsentContext& context) {
  if (showing_) {
    UserConsentManager::Log("Another instance of settings is showing, or preparing to show!");
    co_return;
  }
  showing_ = true;
  UserConsentManager::Log("Show CMP not from start flow!");
  auto answer = std::make_shared<CmpAnswer>();
  co_await ShowFirstLayerAndWait(answer, CmpStep::kAnswerTimeout);
  // Without an answer the context keeps what it had.
  if (answer->answered) ApplyCmpAnswer(*answer, context);
  showing_ = false;
}

}  // namespace rh::Orva
