#pragma once
// The game's one gateway to the ad mediation SDK: start-up, rewarded adverts (with the load
// throttle, retry back-off and the 30 s repeat lock), full-screen adverts and their analytics.
// Lives on an object of the start scene, kept across scene loads, reached through Instance.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/services/ad_sdk.h"

namespace rh {

class AppLovinBase : public eng::Component {
 public:
  using Callback = std::function<void()>;
  // Makes the wait window under `parent` (the UI root, may be null) and returns its object.
  using WaiterTemplate = std::function<eng::GameObject*(eng::World& world, eng::GameObject* parent)>;

  // What the wrapper needs of the game state: Data_manager::Instance and its player's sound
  // volume; the tutorial is read from "tutorial_done" (tests replace these).
  struct GameStateSeam {
    std::function<bool()> exists;       // Data_manager::Instance is set
    std::function<bool()> isTutorial;   // Data_manager::Instance->isTutorial
    std::function<float()> SoundVolume; // the player's sound volume
  };
  static GameStateSeam& GameState();

  // What the wrapper needs of the tutorial. The tutorial module connects it; until then no
  // tutorial controller exists.
  struct TutorialSeam {
    std::function<bool()> exists;            // TutorialController::Instance is set
    std::function<int()> current_slide_id;   // TutorialController::Instance->current_slide_id
    // Adds a listener to the first slide's onClose event.
    std::function<eng::Connection(std::function<void()>)> subscribe_first_slide_close;
  };
  static TutorialSeam& Tutorial();

  static inline AppLovinBase* Instance = nullptr;

  // --- fields (scene data may override the defaults) ---
  bool isDisabled = false;
  bool isRewardReadyBool = false;
  std::string adUnitId;
  std::string InteradUnitId;
  std::string adUnitID_iOS;
  std::string adUnitIDinter_iOS;
  int retryAttempt = 0;
  int retryAttemptInter = 0;
  Callback callback;
  std::vector<eng::Handle<eng::GameObject>> Buttons;
  std::string placement;
  bool isTutor = false;
  eng::Handle<eng::GameObject> CanvasTr;
  WaiterTemplate WaiterPanel;
  // The template a wrapper takes at creation when its scene data sets none (the drawn wait
  // window once the UI runs; see rh::InstallServiceViews).
  static inline WaiterTemplate DefaultWaiterPanel;
  eng::AdSdkConfiguration sdkConfiguration;
  int last_error_reward = 0;
  bool isSkip = false;
  float TimeBetweenAdsLoad = 3.0f;
  double lastTime = -1e9;  // never: the first request goes out at once
  bool runningLoadAds = false;
  bool clicked = false;
  double lastClickForReward = 0.0;
  bool isDisplayedADS = false;
  bool isShowingInter = false;
  bool isInterClicked = false;

  // A reward reported up to this long after the hide callback still pays.
  static constexpr float kLateRewardGrace = 1.0f;

  // Loads the unit ids and the SDK key from data/services/ads.json (empty by default).
  void LoadSettings();

  // --- interface ---
  void ShowRewardAd(Callback callback, const std::string& placement);
  // The same, with the screen that asked: when it is gone by the time of the reward (scene
  // change), the callback is dropped instead of being called on a dead object.
  void ShowRewardAd(const eng::Object& owner, Callback callback, const std::string& placement);
  bool isRewardReady();
  bool isRewardReal();
  void LoadRewardedAd();
  // The consent-flow answer for the SDK (the splash calls this when the flow ends).
  void SetUserConsent(bool consent);
  // Passes the consent-flow answer to the SDK again (the tutorial's first slide calls it).
  void ApplyUserConsent();
  // The answer the SDK gets: the splash's, else the stored GDPR consent while online.
  bool ConsentAnswer() const;
  void ClearCallback() { callback = nullptr; }
  void Delay(Callback action, float seconds);

  void ShowInterstitialAd(const std::string& placement);
  void LoadInterstitialAd();

  // clamp(1.5^attempt, 0, 30): the wait before the next load after `attempt` failures in a row.
  static float RetryDelay(int attempt);

  bool services_started() const { return servicesStarted_; }

  // --- lifecycle ---
  void awake() override;
  void update() override;
  void on_destroy() override;

 private:
  eng::Routine TutorialWait();
  eng::Routine StartServices(bool tracking);
  eng::Routine RefreshRewarded();
  eng::Routine DelayRoutine(Callback action, float seconds);
  eng::Routine LoadInterRoutine();
  eng::Routine InterReport(eng::AdInfo info);
  eng::Routine LateRewardGrace();
  void SdkSetup();
  void OnSdkReady(const eng::AdSdkConfiguration& config);
  void InitRewarded();
  void InitInterstitial();
  void ApplyMute();
  double now() const;

  void OnRewardLoaded(const eng::AdInfo&);
  void OnRewardLoadFailed(const std::string& unit, const eng::AdError* error);
  void OnRewardDisplayFailed(const eng::AdError* error, const eng::AdInfo&);
  void OnRewardDisplayed(const eng::AdInfo&);
  void OnRewardHidden(const eng::AdInfo&);
  void OnRewardReceived(const eng::AdInfo& info);
  void OnInterHidden(const eng::AdInfo& info);

  std::string sdkKey_;
  bool consentKnown_ = false;
  bool consentAnswer_ = false;
  bool servicesStarted_ = false;
  bool sdkSetUp_ = false;
  eng::RoutineHandle interReport_;
  eng::RoutineHandle lateReward_;
  eng::AdInfo interInfo_;
  std::vector<eng::ScopedConnection> connections_;
  eng::ScopedConnection firstSlide_;
};

}  // namespace rh
