/*
 * Drives the splash from the consent flow to the loading scene. init starts the flow, whose end
 * passes the answer on and then starts a routine that runs the start-up steps, waits and changes
 * scene. The consent answer goes out before the first step runs.
 */
#include "game/SplashLoader.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/services/reachability.h"
#include "game/ADS/AppLovinBase.h"
#include "game/consent/GDPRWindowController.h"
#include "game/consent/UserConsentContext.h"
#include "game/consent/UserConsentManager.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TransferData.h"

namespace rh {

// With a total of 2 s and a delay of 0.15 s, 4 steps leave 1.4 s, while 12 steps leave 0.2 s,
// which is raised to 0.5 s.
float SplashLoader::RemainingWait(float total, size_t steps, float delay) {
  return std::clamp(total - float(steps) * delay, 0.5f, 3.0f);
}

void SplashLoader::init(Data_manager& state) {
  data = &state;
  // The marker as it was at start: a flow that ends at once (no consent manager) stores it
  // before StartFlowSafe returns.
  isAccepted = eng::prefs().get_int("GDPR", 0) == 1;
  if (auto* a = Accepted.get()) a->set_active(isAccepted);
  // The callback may come after this component is gone; the handle then gives null and nothing
  // happens.
  eng::Handle<SplashLoader> self(this);
  Orva::UserConsentManager::StartFlowSafe([self] {
    if (auto* me = self.get()) me->OnConsentFlowEnd();
  });
}

void SplashLoader::OnConsentFlowEnd() {
  // Stored consent counts only while online; offline, false is passed on.
  const bool consent = UserConsentContext::StoredGdprConsent() && eng::internet_reachable();
  if (AppLovinBase::Instance) AppLovinBase::Instance->SetUserConsent(consent);
  else eng::log_warning("Splash: нет AppLovinBase, согласие {} не передано", consent);
  AcceptGDPR();
}

void SplashLoader::AcceptGDPR() {
  eng::prefs().set_int("GDPR", 1);
  eng::prefs().flush();
  // The marker is stored on every call, but a repeated call stops here, so the steps and the scene
  // change aren't started twice.
  if (sequenceStarted_) return;  // one start-up sequence per splash
  sequenceStarted_ = true;
  start_routine(StartUp());
}

eng::Routine SplashLoader::StartUp() {
  for (size_t i = 0; i < SmpSequence.size(); ++i) {
    if (SmpSequence[i]) SmpSequence[i]();
    // An empty step still takes its pause, which matches the step count used for the remaining
    // wait.
    co_await eng::wait_real_seconds(m_InitDelay);
  }
  const float remaining = RemainingWait(TimeToSceneLoad, SmpSequence.size(), m_InitDelay);
  eng::log_info("Splash: до загрузки {} с", remaining);
  co_await eng::wait_seconds(remaining);
  goSplash();
}

void SplashLoader::goSplash() {
  // The target scene is set before the load begins.
  if (TransferData* td = TransferData::Instance) td->scene = Scene_names::Stantion_menu;
  else eng::log_error("Splash: нет TransferData, загрузка откроет \"{}\" сама", Scene_names::Stantion_menu);
  Scene_manager::load_scene(Scene_names::SplashLoader, true, true);
}

void SplashLoader::GoUrlPrivacy() { Orva::GDPRWindowController::OpenLink(UrlPrivacy); }
void SplashLoader::GoUrlRules() { Orva::GDPRWindowController::OpenLink(UrlRules); }

}  // namespace rh
