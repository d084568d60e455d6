/*
 * Imitates a consent platform from JSON settings and a list of timers. Callers reach it through
 * consent_platform, which prefers an installed platform and otherwise builds its own. initialize
 * and the logging first layer queue their answers with later, and advance moves the clock and runs
 * what is due, so those callbacks depend on advance being called. Once a view is set, first-layer
 * requests go to it instead of the timers.
 */
#include "engine/services/consent_platform.h"

#include "engine/core/log.h"
#include "engine/services/service_settings.h"

namespace eng {

CmpStandInSettings CmpStandInSettings::from_json(const Json& j) {
  CmpStandInSettings s;
  std::string mode = services::setting_string(j, "mode", "ready");
  if (mode == "silent") s.mode = CmpStandInMode::silent;
  else if (mode == "init_error") s.mode = CmpStandInMode::init_error;
  else if (mode != "ready") log_warning("consent stand-in: unknown mode \"{}\", using ready", mode);
  s.should_collect_consent = services::setting_bool(j, "should_collect_consent", s.should_collect_consent);
  // Keeps the delay between 0 and 600 seconds: -3 becomes 0 and 1000 becomes 600.
  // first_layer_answer_after is left unclamped because a negative value means no answer.
  s.init_delay = std::clamp(services::setting_number(j, "init_delay", s.init_delay), 0.0, 600.0);
  s.country_code = services::setting_string(j, "country_code", s.country_code);
  s.region_code = services::setting_string(j, "region_code", s.region_code);
  s.first_layer_answer_after = services::setting_number(j, "first_layer_answer_after", s.first_layer_answer_after);
  if (auto it = j.find("consents"); it != j.end() && it->is_array()) {
    // An array in the file replaces the default consents as a whole, so an empty one leaves none
    // to offer.
    s.consents.clear();
    for (const auto& c : *it) {
      if (!c.is_object()) continue;
      s.consents.push_back(CmpConsent{services::setting_string(c, "name"), services::setting_string(c, "template_id"),
                                      services::setting_bool(c, "status", true), services::setting_bool(c, "mediated", true)});
    }
  }
  return s;
}

namespace {

ConsentPlatform* g_installed = nullptr;


}  // namespace

ConsentPlatform& consent_platform() {
  if (g_installed) return *g_installed;
  // Built on the first call that finds no installed platform; the settings file is read just that
  // once.
  static StandInConsentPlatform standin(CmpStandInSettings::from_json(services::load_settings("consent_platform.json")));
  return standin;
}

void install_consent_platform(ConsentPlatform* platform) { g_installed = platform; }

StandInConsentPlatform::StandInConsentPlatform(CmpStandInSettings settings) : settings_(std::move(settings)) {}

void StandInConsentPlatform::configure(const CmpOptions& options) { options_ = options; }

void StandInConsentPlatform::initialize(ReadyFn on_ready, ErrorFn on_error) {
  if (settings_.mode == CmpStandInMode::silent) return;  // never answers
  later(settings_.init_delay, [this, on_ready = std::move(on_ready), on_error = std::move(on_error)] {
    // The mode is looked at again when the timer fires, so a change made through settings() during
    // the delay still counts.
    if (settings_.mode == CmpStandInMode::init_error) {
      if (on_error) on_error("stand-in initialisation error");
      return;
    }
    initialized_ = true;
    CmpReadyStatus status;
    status.should_collect_consent = settings_.should_collect_consent;
    status.banner_required_at_location = settings_.should_collect_consent;
    status.consents = settings_.consents;
    status.country_code = settings_.country_code;
    status.region_code = settings_.region_code;
    // Mediation listeners run before on_ready, so they have the consents by the time the caller
    // carries on.
    if (options_.consent_mediation) on_consent_mediation.raise(settings_.consents);
    if (on_ready) on_ready(status);
  });
}

void StandInConsentPlatform::show_first_layer(ResponseFn on_response) {
  ++shows_;
  if (view_) {
    view_->show(settings_.consents, std::move(on_response));
    return;
  }
  log_info("consent stand-in: first layer shown ({} consents offered)", settings_.consents.size());
  if (settings_.first_layer_answer_after < 0) return;  // a silent screen
  later(settings_.first_layer_answer_after, [this, on_response = std::move(on_response)] {
    log_info("consent stand-in: first layer answered");
    if (on_response) on_response(settings_.consents);
  });
}

void StandInConsentPlatform::clear_user_session() { log_info("consent stand-in: user session cleared"); }

void StandInConsentPlatform::advance(double real_dt) {
  now_ += real_dt;
  // Due timers leave timers_ before any of them runs, because a callback may call later and change
  // that list. A timer added that way waits for the next advance, even with delay 0. The 1e-9
  // absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0, yet a timer at 1.0 fires.
  std::vector<Timer> due, keep;
  for (auto& t : timers_) (t.at <= now_ + 1e-9 ? due : keep).push_back(std::move(t));
  timers_.swap(keep);
  for (auto& t : due) t.fn();
}

}  // namespace eng
