/*
 * Keeps the consent answers in the stored settings, one key per question. "Ever answered" tests
 * look only for the key's presence, while the GDPR consent itself also needs a value above 0.
 */
#include "game/consent/UserConsentContext.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/prefs.h"

namespace rh {

std::string ConsentVersion::text() const { return fmt::format("{}.{}.{}", major, minor, build); }

namespace {
// A failed flush is logged and not passed on, so the setters return normally.
void flush() {
  if (!eng::prefs().flush()) eng::log_error("[Zarn User Consent Manager] stored settings could not be written");
}
}  // namespace

bool UserConsentContext::StoredGdprConsent() {
  return eng::prefs().has("cons") && eng::prefs().get_int("cons", 0) > 0;
}

// A refusal erases the key, so GdprEverAnswered turns false as well and the player counts as never
// asked.
void UserConsentContext::SetGdprConsent(bool given) {
  if (given) eng::prefs().set_int("cons", 1);
  else eng::prefs().erase("cons");
  flush();
}

bool UserConsentContext::GdprEverAnswered() const { return eng::prefs().has("cons"); }

void UserConsentContext::SetAttAnswered() {
  eng::prefs().set_int("consatt", 1);
  flush();
}
bool UserConsentContext::AttEverAnswered() const { return eng::prefs().has("consatt"); }

void UserConsentContext::SetCmpAnswered() {
  eng::prefs().set_int("conscmp", 1);
  flush();
}
void UserConsentContext::ResetCmpAnswered() {
  eng::prefs().erase("conscmp");
  flush();
}
bool UserConsentContext::CmpEverShown() const { return eng::prefs().has("conscmp"); }

void UserConsentContext::SaveVersionOfZudAsCurrent() {
  eng::prefs().set_string("consver", version.text());
  flush();
  eng::log_info("[Zarn User Consent Manager] Save current version of Orva: {}!", version.text());
}

}  // namespace rh
