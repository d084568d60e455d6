/*
 * Waits for the consent platform to come up, shows its first-layer screen when consent must be
 * collected, and stores the answer in the context. DoStep() polls CmpReadyStatus and
 * CmpInitializationError, which the init step's callbacks write. The screen's callback and the
 * waiting routine share one CmpAnswer: an answer in time is applied by DoStep(), a later one by
 * the callback.
 */
#include "game/consent/CmpStep.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/services/reachability.h"
#include "game/consent/UserConsentContext.h"
#include "game/consent/UserConsentManager.h"

namespace rh::Orva {

eng::Routine ShowFirstLayerAndWait(std::shared_ptr<CmpAnswer> answer, float timeout) {
  eng::consent_platform().show_first_layer([answer](const std::vector<eng::CmpConsent>& consents) {
    // A repeated callback is dropped, so one screen adds its consents to the context only once.
    if (answer->answered) return;
    answer->answered = true;
    answer->consents = consents;
    // The screen outlived our wait and the player has answered it since: the answer is still
    // theirs to keep, though the flow has gone on.
    if (answer->closed) {
      // The manager is looked up afresh because the flow that opened the screen has ended; with
      // none alive the late answer is dropped.
      UserConsentManager* manager = UserConsentManager::Existing();
      if (!manager) return;
      UserConsentManager::Log("CMP consent came after the wait was given up.");
      ApplyCmpAnswer(*answer, manager->Context());
    }
  });
  UserConsentManager::Log("Waiting for CMP consent.");
  float waited = 0.0f;
  while (!answer->answered && waited <= timeout) {
    co_await eng::next_frame();
    waited += eng::world().time().unscaled_delta_time;
  }
  if (!answer->answered) {
    // Hands the job over: from here on the callback itself must apply an answer, as the caller
    // sees `answered` false and skips it.
    answer->closed = true;
    UserConsentManager::LogWarning("CMP consent screen gave no answer in time, going on without it.");
    co_return;
  }
  UserConsentManager::Log("Waiting for CMP consent is done.");
}

void ApplyCmpAnswer(const CmpAnswer& answer, UserConsentContext& context) {
  UserConsentManager::Log(fmt::format("CMP consents received {}", answer.consents.size()));
  // Appends to what the context already holds; earlier consents are not replaced.
  context.CmpConsents.insert(context.CmpConsents.end(), answer.consents.begin(), answer.consents.end());
  context.SetCmpAnswered();
}

eng::Routine CmpStep::DoStep(UserConsentSettings&, UserConsentLocalization&, UserConsentContext& context) {
  UserConsentManager::Log("CMP step is waiting for the platform initialization.");
  float counter = 0.0f;
  if (!eng::internet_reachable()) {
    // Starting at 15 against the limit of 20 leaves about 5 s of waiting when offline.
    counter = kOfflineHeadStart;
    UserConsentManager::Log("CMP step waiting is set to 5, since there is no internet connection.");
  }
  auto& platform = eng::consent_platform();
  while (!platform.is_initialized() && !context.CmpInitializationError) {
    counter += eng::world().time().unscaled_delta_time;
    if (counter > kInitTimeout) {
      UserConsentManager::Log("CMP step skipped because of timeout. Probably poor internet connection.");
      co_return;
    }
    co_await eng::next_frame();
  }
  if (context.CmpInitializationError) {
    UserConsentManager::Log("CMP step skipped because of initialization error.");
    co_return;
  }
  // The platform can report itself initialized without a ready status having arrived; the optional
  // must not be dereferenced below in that case.
  if (!context.CmpReadyStatus) {
    UserConsentManager::Log("CMP ready status not gained!");
    co_return;
  }
  const auto& status = *context.CmpReadyStatus;
  UserConsentManager::Log(fmt::format("Waiting for init is complete. Should collect consent {} geo is {}",
                                      status.should_collect_consent, status.country_code));
  if (!status.should_collect_consent) {
    UserConsentManager::Log(fmt::format("CMP step skipped for the user's region {}", status.region_code));
    co_return;
  }
  context.isCmpShownThisTime = true;
  auto answer = std::make_shared<CmpAnswer>();
  co_await ShowFirstLayerAndWait(answer, kAnswerTimeout);
  if (answer->answered) ApplyCmpAnswer(*answer, context);
}

}  // namespace rh::Orva
