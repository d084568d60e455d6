#pragma once
// The consent manager ("Orva"): asks for data-processing consent at the first start and keeps
// the answers in the stored settings. The splash starts its flow and goes on when it calls back.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/consent/UserConsentContext.h"
#include "game/consent/UserConsentSettings.h"

namespace rh::Orva {

// Hosts the flow's routines on a kept object and runs the consent platform's timers.
class ConsentFlowRunner : public eng::Component {
 public:
  void update() override;
};

class UserConsentManager {
 public:
  static constexpr ConsentVersion ManagerVersion{5, 6, 1};

  // The instance; the first use loads the settings and localisation assets. A missing settings
  // asset or a missing GDPR or CMP step is a configuration error: construction throws
  // std::runtime_error (StartFlowSafe catches it).
  static UserConsentManager& Instance();
  // The instance, or nullptr (with an error line) when the configuration is broken: for
  // callers that must not throw (the settings window).
  static UserConsentManager* TryInstance();
  // The instance if it has been made, else nullptr (never makes one).
  static UserConsentManager* Existing();
  // Replaces the instance (tests; nullptr: made again on next use).
  static void SetInstance(std::unique_ptr<UserConsentManager> manager);

  // Throws std::runtime_error on a configuration error (messages as logged).
  UserConsentManager(std::optional<UserConsentSettings> settings, UserConsentLocalization localization);
  ~UserConsentManager();
  UserConsentManager(const UserConsentManager&) = delete;
  UserConsentManager& operator=(const UserConsentManager&) = delete;

  // The splash's entry: the flow, or, when the manager cannot be made, an error line and the
  // callback at once (the game goes on without consent).
  static void StartFlowSafe(std::function<void()> callback);

  // Starts the flow and returns; `callback` runs once, on the game thread, when every step is
  // done or skipped.
  void StartFlow(std::function<void()> callback);
  bool GdprConsent() const { return _userConsentContext.GdprConsent(); }
  bool NeedShowCmpButton() const;
  void ShowCmpFromSettings();
  void RemoveConsent();
  void TryShowCmpIfNeverShown();

  UserConsentContext& Context() { return _userConsentContext; }
  UserConsentSettings& Settings() { return _userConsentSettings; }
  void KeepMediationSubscription(eng::Connection c) { mediation_ = eng::ScopedConnection(std::move(c)); }

  static void Log(const std::string& text);
  static void LogWarning(const std::string& text);
  static void LogError(const std::string& text);

 private:
  eng::Routine Flow(std::function<void()> callback);
  eng::Routine RunStep(BaseStep* step);
  ConsentFlowRunner& Runner();

  UserConsentSettings _userConsentSettings;
  UserConsentLocalization _userConsentLocalization;
  UserConsentContext _userConsentContext{ManagerVersion};
  BaseStep* _gdprZudStep = nullptr;
  BaseStep* _cmpZudStep = nullptr;
  eng::Handle<ConsentFlowRunner> runner_;
  eng::ScopedConnection mediation_;
};

}  // namespace rh::Orva
