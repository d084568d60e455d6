/*
 * Runs the consent questions as one routine: the init step first, then the configured steps in
 * list order, each finished before the next is asked whether it is ready. A single manager, made
 * on first use, owns the settings, the texts and the context through which one step's result
 * reaches the next. The routines live on a runner object made on demand, whose update also moves
 * the consent platform's clock forward.
 */
#include "game/consent/UserConsentManager.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/consent_platform.h"
#include "game/consent/CmpStep.h"
#include "game/consent/GdprStep.h"

namespace rh::Orva {
namespace {
std::unique_ptr<UserConsentManager>& instance() {
  static std::unique_ptr<UserConsentManager> p;
  return p;
}
constexpr const char* kPrefix = "[Zarn User Consent Manager] ";
}  // namespace

// Unscaled time keeps the platform's timers moving while game time is slowed or stopped.
void ConsentFlowRunner::update() { eng::consent_platform().advance(world().time().unscaled_delta_time); }

void UserConsentManager::Log(const std::string& text) { eng::log_info("{}{}", kPrefix, text); }
void UserConsentManager::LogWarning(const std::string& text) { eng::log_warning("{}{}", kPrefix, text); }
void UserConsentManager::LogError(const std::string& text) { eng::log_error("{}{}", kPrefix, text); }

UserConsentManager& UserConsentManager::Instance() {
  auto& p = instance();
  // When construction throws, the pointer stays empty, so the next call loads the assets and tries
  // again.
  if (!p) p = std::make_unique<UserConsentManager>(UserConsentSettings::Load(), UserConsentLocalization::Load());
  return *p;
}

UserConsentManager* UserConsentManager::Existing() { return instance().get(); }

void UserConsentManager::SetInstance(std::unique_ptr<UserConsentManager> manager) { instance() = std::move(manager); }

UserConsentManager::UserConsentManager(std::optional<UserConsentSettings> settings, UserConsentLocalization localization)
    : _userConsentLocalization(std::move(localization)) {
  if (!settings) throw std::runtime_error(std::string(kPrefix) + "Can't find User Consent Settings under Resources folder!");
  _userConsentSettings = std::move(*settings);
  for (auto& s : _userConsentSettings.steps) {
    // Keeps plain pointers to the first match of each kind; the steps vector owns the objects. A
    // SettingsCmpStep in the list does not count as the CMP step, because it derives from BaseStep
    // directly.
    if (!_gdprZudStep && dynamic_cast<GdprStep*>(s.get())) _gdprZudStep = s.get();
    if (!_cmpZudStep && dynamic_cast<CmpStep*>(s.get())) _cmpZudStep = s.get();
  }
  if (!_gdprZudStep || !_cmpZudStep)
    throw std::runtime_error(std::string(kPrefix) + "Can't find GDPR or CMP step in User Consent Settings! They are necessary!");
  // Flow and ShowCmpFromSettings use these two steps without a null test, so settings built by
  // hand get them here.
  if (!_userConsentSettings.initStep) _userConsentSettings.initStep = UserConsentSettings::MakeStep("InitStep");
  if (!_userConsentSettings.settingsCmpStep) _userConsentSettings.settingsCmpStep = UserConsentSettings::MakeStep("SettingsCmpStep");
  Log(fmt::format("{}.{}.{} version initialized!", ManagerVersion.major, ManagerVersion.minor, ManagerVersion.build));
  Log("Ruleset id: " + _userConsentSettings.rulesetId);
}

UserConsentManager::~UserConsentManager() {
  if (auto* r = runner_.get()) r->world().destroy(&r->game_object());
}

UserConsentManager* UserConsentManager::TryInstance() {
  try {
    return &Instance();
  } catch (const std::exception& e) {
    eng::log_error("CMP: {}; going on without consent", e.what());
  }
  return nullptr;
}

void UserConsentManager::StartFlowSafe(std::function<void()> callback) {
  UserConsentManager* manager = TryInstance();
  if (manager) manager->StartFlow(std::move(callback));
  else if (callback) callback();
}

ConsentFlowRunner& UserConsentManager::Runner() {
  if (!runner_) {
    eng::World& world = eng::world();
    eng::GameObject* go = world.create_object("Orva");
    // Kept across scene loads, so a scene change does not cut off a flow that is still waiting for
    // an answer.
    world.dont_destroy_on_load(go);
    runner_ = eng::Handle<ConsentFlowRunner>(go->add_component<ConsentFlowRunner>());
  }
  return *runner_;
}

void UserConsentManager::StartFlow(std::function<void()> callback) { Runner().start_routine(Flow(std::move(callback))); }

eng::Routine UserConsentManager::RunStep(BaseStep* step) {
  co_await step->DoStep(_userConsentSettings, _userConsentLocalization, _userConsentContext);
}

eng::Routine UserConsentManager::Flow(std::function<void()> callback) {
  co_await RunStep(_userConsentSettings.initStep.get());
  for (auto& step : _userConsentSettings.steps) {
    // Readiness is asked only when the earlier steps are over, so it can depend on the answers
    // they put into the context.
    if (step->IsStepReadyToDo(_userConsentContext)) co_await RunStep(step.get());
    else Log(fmt::format("{} is skipped!", step->TypeName()));
  }
  Log("Orva flow finished!");
  if (callback) callback();
}

bool UserConsentManager::NeedShowCmpButton() const {
  const auto& status = _userConsentContext.CmpReadyStatus;
  // Needs both a platform status with consents in this run and a stored mark that the screen was
  // answered before.
  return status && !status->consents.empty() && _userConsentContext.CmpEverShown();
}

void UserConsentManager::ShowCmpFromSettings() {
  Runner().start_routine(RunStep(_userConsentSettings.settingsCmpStep.get()));
}

void UserConsentManager::RemoveConsent() {
  _userConsentContext.SetGdprConsent(false);
  eng::consent_platform().clear_user_session();
}

void UserConsentManager::TryShowCmpIfNeverShown() {
  if (eng::consent_platform().is_initialized() && !_userConsentContext.CmpEverShown()) ShowCmpFromSettings();
}

}  // namespace rh::Orva
