/*
 * Configures the consent platform, subscribes to its mediation reports and starts it, then ends
 * without waiting for the outcome. The two initialize() callbacks leave the outcome in the context
 * as CmpReadyStatus or CmpInitializationError, which the CMP step polls. An empty ruleset id stops
 * the step before it touches the platform or the context.
 */
#include "game/consent/InitStep.h"

#include <fmt/format.h>

#include "engine/core/event.h"
#include "engine/services/consent_platform.h"
#include "game/consent/UserConsentContext.h"
#include "game/consent/UserConsentManager.h"
#include "game/consent/UserConsentSettings.h"

namespace rh::Orva {

eng::Routine InitStep::DoStep(UserConsentSettings& settings, UserConsentLocalization&, UserConsentContext& context) {
  if (settings.rulesetId.empty()) {
    UserConsentManager::LogError("Ruleset id is missing in User Consent Settings! Consent platform is not started.");
    co_return;
  }
  context.SaveVersionOfZudAsCurrent();

  auto& platform = eng::consent_platform();
  eng::CmpOptions options;
  options.ruleset_id = settings.rulesetId;
  // 10 s is below the 20 s the CMP step waits online, but above the roughly 5 s it waits offline.
  options.initialize_timeout_ms = 10000;
  options.request_timeout_ms = 10000;
#ifndef NDEBUG
  options.debug_mode = true;
#endif
  options.consent_mediation = true;
  options.system_back_button_disabled = true;
  options.host_object_name = "UsercentricsCallbacks";
  platform.configure(options);
  // The manager keeps the connection because this routine ends early; it is made before
  // initialize() so that reports from the start are logged.
  UserConsentManager::Instance().KeepMediationSubscription(
      platform.on_consent_mediation.connect([](const std::vector<eng::CmpConsent>& applied) {
        UserConsentManager::Log("Consent Mediation: here we go!");
        for (const auto& c : applied)
          UserConsentManager::Log(fmt::format("Applied to: {} with id {}. Mediated: {}", c.name, c.template_id, c.mediated));
        UserConsentManager::Log("Consent Mediation: thats all!");
      }));

  co_await eng::next_frame();

  // The callbacks may run after this routine has finished and write through the reference, so the
  // context must still be alive then.
  platform.initialize(
      [&context](const eng::CmpReadyStatus& status) {
        context.CmpReadyStatus = status;
        UserConsentManager::Log(fmt::format(
            "CMP ready: should collect consent {}, banner required at location {}, consents {}, country {}, region {}",
            status.should_collect_consent, status.banner_required_at_location, status.consents.size(),
            status.country_code, status.region_code));
      },
      [&context](const std::string& error) {
        UserConsentManager::LogWarning("CMP initialization error: " + error);
        context.CmpInitializationError = true;
      });
}

}  // namespace rh::Orva
