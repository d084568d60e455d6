/*
 * Shows the GDPR dialog and holds the flow, without a time limit, until the player accepts; a
 * stored answer skips it. DoStep() fills a model from the settings and the localized texts and
 * gives the controller its three actions. The accept action and the waiting loop share one flag:
 * the action records the consent, sets the flag and destroys the dialog, and the loop then ends.
 */
#include "game/consent/GdprStep.h"

#include <memory>

#include "engine/core/world.h"
#include "game/consent/GDPRWindowController.h"
#include "game/consent/GDPRWindowFixer.h"
#include "game/consent/UserConsentContext.h"
#include "game/consent/UserConsentManager.h"
#include "game/consent/UserConsentSettings.h"

namespace rh::Orva {

eng::Routine GdprStep::DoStep(UserConsentSettings& settings, UserConsentLocalization& localization,
                              UserConsentContext& context) {
  UserConsentManager::Log("Gdpr step started");
  if (context.GdprEverAnswered()) {
    UserConsentManager::Log("Found GDPR consent, skip the step.");
    co_return;
  }
  UserConsentManager::Log("Own GDPR dialog flow is started");
  context.isGdprShownThisTime = true;

  const auto* texts = localization.For(UserConsentLocalization::DeviceLocale());
  // Used when the device's locale yields no texts. It lives as long as the routine, so `texts` may
  // point at it.
  UserConsentLocalization::Entry fallback{"en-US", "Your privacy", "", "Accept", "Terms of use", "Privacy policy"};
  if (!texts) texts = &fallback;

  // Shared because the accept action is kept by the controller, which is not tied to the routine's
  // lifetime.
  auto accepted = std::make_shared<bool>(false);
  eng::World& world = eng::world();
  eng::GameObject* dialog = world.create_object("GDPRWindow");
  // Keeps the dialog through a scene change, which would otherwise remove it while the loop still
  // waits for the accept.
  world.dont_destroy_on_load(dialog);
  auto* controller = dialog->add_component<GDPRWindowController>();
  // Added before Init(), but it waits a frame before it changes the texts, so it finds the filled
  // model.
  dialog->add_component<GDPRWindowFixer>();
  eng::Handle<eng::GameObject> dialog_handle(dialog);
  GDPRWindowController::Model model;
  model.companyLogo = settings.companyLogo;
  model.secondLogo = settings.secondLogo;
  model.companyName = settings.companyName;
  model.header = texts->header;
  model.description = texts->description;
  model.m_TermsText = texts->terms;
  model.m_PrivacyText = texts->privacy;
  model.m_AcceptButtonText = texts->accept;
  model.locale = texts->locale;
  model.standInAccepts = settings.dialogStandInAccepts;
#ifndef NDEBUG
  model.debugMark = true;
#endif
  const std::string terms = settings.termsLink, privacy = settings.privacyLink;
  controller->Init(
      std::move(model), [terms] { GDPRWindowController::OpenLink(terms); },
      [privacy] { GDPRWindowController::OpenLink(privacy); },
      [&context, accepted, dialog_handle] {
        // A second accept must not record the consent or destroy the dialog again.
        if (*accepted) return;
        context.SetGdprConsent(true);
        UserConsentManager::Log("GDPR consent received!");
        *accepted = true;
        if (auto* d = dialog_handle.get()) eng::world().destroy(d);
      });
  UserConsentManager::Log("GDPR window is shown! Wait for confirmation");
  while (!*accepted) co_await eng::next_frame();
}

}  // namespace rh::Orva
