/*
 * Runs the ad SDK for the game: start-up, consent, loading, showing, and paying out rewards.
 * awake() sets up the SDK; its ready signal starts TutorialWait(), which leads through consent to
 * StartServices() and only then to the ad callbacks and first loads. A rewarded request parks its
 * callback until OnRewardReceived() pays it, while a full-screen advert ends in a single report,
 * watched or cancelled. Both kinds share placement, so it is set just before a show and read by
 * the handlers afterwards. SDK callbacks hold a Handle and do nothing once the object is gone.
 */
#include "game/ADS/AppLovinBase.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/services/reachability.h"
#include "engine/services/service_settings.h"
#include "game/ADS/AdsAnalytics.h"
#include "game/ADS/LoaderAds.h"
#include "game/Data_manager/Data_manager.h"
#include "game/AppsFlayerATT.h"
#include "game/FacebookBase.h"
#include "game/consent/UserConsentContext.h"

namespace rh {

// Returns a reference to one shared set of functions, so a caller can replace how the game state
// is read. By default a missing "tutorial_done" counts as still in the tutorial.
AppLovinBase::GameStateSeam& AppLovinBase::GameState() {
  static GameStateSeam seam{
      [] { return Data_manager::Instance != nullptr; },
      [] { return eng::prefs().get_int("tutorial_done", 0) == 0; },
      [] { return Data_manager::Instance ? Data_manager::Instance->Player.SoundVolume : 1.0f; },
  };
  return seam;
}

AppLovinBase::TutorialSeam& AppLovinBase::Tutorial() {
  // By default there is no tutorial controller, so TutorialWait() keeps polling until
  // "tutorial_done" becomes 1.
  static TutorialSeam seam{[] { return false; }, [] { return 0; }, nullptr};
  return seam;
}

namespace {
bool game_state_exists() {
  auto& s = AppLovinBase::GameState();
  // Empty functions have fallbacks: the state counts as existing, the tutorial as over and the
  // volume as full.
  return !s.exists || s.exists();
}
bool in_tutorial() {
  auto& s = AppLovinBase::GameState();
  return s.isTutorial && s.isTutorial();
}
float sound_volume() {
  auto& s = AppLovinBase::GameState();
  return s.SoundVolume ? s.SoundVolume() : 1.0f;
}
}  // namespace

float AppLovinBase::RetryDelay(int attempt) {
  // Grows by half each time: attempt 1 waits 1.5 s, attempt 3 about 3.4 s, and from attempt 9
  // (38.4 s) the cap of 30 s holds.
  return std::clamp(static_cast<float>(std::pow(1.5, attempt)), 0.0f, 30.0f);
}

// Unscaled, so slowing or pausing game time does not stretch the ad intervals.
double AppLovinBase::now() const { return world().time().unscaled_time; }

void AppLovinBase::LoadSettings() {
  // Each field passes its present value as the default. The key has to be loaded before
  // SdkSetup(), which hands it to the SDK.
  eng::Json j = eng::services::load_settings("ads.json");
  sdkKey_ = eng::services::setting_string(j, "sdk_key", sdkKey_);
  adUnitId = eng::services::setting_string(j, "rewarded_unit_id", adUnitId);
  InteradUnitId = eng::services::setting_string(j, "interstitial_unit_id", InteradUnitId);
  adUnitID_iOS = eng::services::setting_string(j, "rewarded_unit_id_ios", adUnitID_iOS);
  adUnitIDinter_iOS = eng::services::setting_string(j, "interstitial_unit_id_ios", adUnitIDinter_iOS);
}

// ---------------- start-up ----------------

void AppLovinBase::awake() {
  isTutor = eng::prefs().get_int("tutorial_done", 0) == 0;
  if (!WaiterPanel) WaiterPanel = DefaultWaiterPanel;
  // A second wrapper, say from a reloaded scene, removes itself and leaves the first in charge.
  // With isSkip set it takes over Instance instead.
  if (!isSkip && Instance && Instance != this) {
    world().destroy(&game_object());
    return;
  }
  Instance = this;
  world().dont_destroy_on_load(&game_object());
  // Instance is already set here, so other code still finds a disabled wrapper, but the SDK is
  // never set up or advanced by it.
  if (isDisabled) return;
  SdkSetup();  // desktop: as on Android, at once
}

void AppLovinBase::SdkSetup() {
  auto& sdk = eng::ad_sdk();
  eng::Handle<AppLovinBase> self(this);
  // Connected before initialize(), so the ready signal is caught even if it is raised during that
  // call.
  connections_.emplace_back(sdk.on_sdk_initialized.connect([self](const eng::AdSdkConfiguration& c) {
    if (auto* me = self.get()) me->OnSdkReady(c);
  }));
  sdk.set_sdk_key(sdkKey_);
  sdk.set_user_id("USER_ID");
  sdk.initialize();
  sdk.set_verbose_logging(true);
  sdkSetUp_ = true;
}

void AppLovinBase::update() {
  // Only the current instance advances the SDK, so two wrappers alive at once do not run its clock
  // twice.
  if (sdkSetUp_ && Instance == this) eng::ad_sdk().advance(world().time().unscaled_delta_time);
}

void AppLovinBase::on_destroy() {
  eng::log_info("AppLovin: обёртка рекламы уничтожена");
  // A duplicate destroyed from awake() must not clear the pointer to the surviving wrapper.
  if (Instance == this) Instance = nullptr;
}

void AppLovinBase::OnSdkReady(const eng::AdSdkConfiguration& config) {
  // Kept because the revenue reports need the country code later.
  sdkConfiguration = config;
  eng::log_info("AppLovin: SDK готов, страна {}", config.country_code);
  start_routine(TutorialWait());
}

eng::Routine AppLovinBase::TutorialWait() {
  // Waits for the game to be far enough along, then either starts the services at once or, on the
  // first tutorial slide, leaves that to the slide's closing.
  co_await eng::wait_real_seconds(1.0f);
  auto tutorial_finished = [] { return eng::prefs().get_int("tutorial_done", 0) == 1; };
  bool tutorial_done = tutorial_finished();
  eng::log_info("AppLovin: ожидание обучения (tutorial_done = {}, контроллер {}, состояние игры {})", tutorial_done,
                Tutorial().exists && Tutorial().exists(), game_state_exists());
  // After the tutorial no scene need hold a tutorial controller: only the game state is waited for.
  // The tutorial may end while we wait (a first run played through it): look again each time.
  while (!game_state_exists() || (!tutorial_done && !(Tutorial().exists && Tutorial().exists()))) {
    co_await eng::wait_real_seconds(0.01f);
    tutorial_done = tutorial_finished();
  }
  co_await eng::wait_real_seconds(0.5f);

  const int slide = Tutorial().current_slide_id ? Tutorial().current_slide_id() : 0;
  // All four conditions are needed to defer: tutorial unfinished, game state agreeing, still on
  // the first slide, and a way to hear it close. Otherwise nothing would start the services later.
  if (!tutorial_done && in_tutorial() && slide <= 0 && Tutorial().subscribe_first_slide_close) {
    eng::Handle<AppLovinBase> self(this);
    firstSlide_ = Tutorial().subscribe_first_slide_close([self] {
      auto* me = self.get();
      // The slide may close after the services were started another way; the flag keeps consent
      // and start-up from running again here.
      if (!me || me->servicesStarted_) return;
      me->firstSlide_.disconnect();
      me->ApplyUserConsent();
      me->start_routine(me->StartServices(me->ConsentAnswer()));
    });
    co_return;
  }
  ApplyUserConsent();
  co_await StartServices(ConsentAnswer());
}

eng::Routine AppLovinBase::StartServices(bool tracking) {
  if (servicesStarted_) co_return;
  // Set before the first wait, so a second call made while this one is still polling returns at
  // once.
  servicesStarted_ = true;
  while (!AppsFlayerATT::Instance) co_await eng::wait_real_seconds(0.1f);
  AppsFlayerATT::Instance->init();
  while (!FacebookBase::instance) co_await eng::wait_real_seconds(0.1f);
  // The tracking answer has to be in place before init(). Ads come last, so nothing is loaded
  // until both other services exist.
  FacebookBase::instance->att = tracking;
  FacebookBase::instance->init();
  InitRewarded();
  InitInterstitial();
}

// ---------------- consent ----------------

bool AppLovinBase::ConsentAnswer() const {
  // An answer given through SetUserConsent() wins. Without one, the stored consent counts only
  // while the internet is reachable, so an offline start yields false.
  if (consentKnown_) return consentAnswer_;
  return UserConsentContext::StoredGdprConsent() && eng::internet_reachable();
}

void AppLovinBase::SetUserConsent(bool consent) {
  eng::log_info("AppLovin: SetUserConsent {}", consent);
  consentKnown_ = true;
  consentAnswer_ = consent;
  eng::ad_sdk().set_has_user_consent(consent);
}

void AppLovinBase::ApplyUserConsent() {
  // Passes on the current answer without marking it as known, so a later call can still follow a
  // change in the stored consent.
  const bool answer = ConsentAnswer();
  eng::log_info("AppLovin: согласие для SDK {}", answer);
  eng::ad_sdk().set_has_user_consent(answer);
}

// ---------------- rewarded ----------------

void AppLovinBase::InitRewarded() {
  auto& cb = eng::ad_sdk().rewarded;
  eng::Handle<AppLovinBase> self(this);
  // Wraps a member function so that the signal's arguments are forwarded only while this object
  // exists.
  auto guard = [self](auto fn) {
    return [self, fn](auto&&... args) {
      if (auto* me = self.get()) (me->*fn)(args...);
    };
  };
  connections_.emplace_back(cb.loaded.connect(guard(&AppLovinBase::OnRewardLoaded)));
  connections_.emplace_back(cb.load_failed.connect(guard(&AppLovinBase::OnRewardLoadFailed)));
  connections_.emplace_back(cb.display_failed.connect(guard(&AppLovinBase::OnRewardDisplayFailed)));
  connections_.emplace_back(cb.displayed.connect(guard(&AppLovinBase::OnRewardDisplayed)));
  connections_.emplace_back(cb.clicked.connect([self](const eng::AdInfo&) {
    if (auto* me = self.get()) me->clicked = true;
  }));
  connections_.emplace_back(cb.hidden.connect(guard(&AppLovinBase::OnRewardHidden)));
  connections_.emplace_back(cb.reward_received.connect(guard(&AppLovinBase::OnRewardReceived)));
  LoadRewardedAd();
  start_routine(RefreshRewarded());
}

eng::Routine AppLovinBase::RefreshRewarded() {
  for (;;) {
    co_await eng::wait_real_seconds(0.2f);
    // Frequent calls are cheap: LoadRewardedAd() returns when an advert is ready and spaces out
    // the real requests itself.
    LoadRewardedAd();
  }
}

void AppLovinBase::LoadRewardedAd() {
  auto& sdk = eng::ad_sdk();
  if (sdk.is_rewarded_ready(adUnitId)) return;
  const double t = now();
  const double since = t - lastTime;
  // An idle wrapper waits one interval between requests. While a load is marked as running it
  // waits two, after which the load is taken as lost and requested again. With an interval of 5 s,
  // that is after 5 s and 10 s.
  if ((!runningLoadAds && since > TimeBetweenAdsLoad) || since > 2.0 * TimeBetweenAdsLoad) {
    sdk.load_rewarded(adUnitId);
    lastTime = t;
    runningLoadAds = true;
  }
}

bool AppLovinBase::isRewardReal() {
  isRewardReadyBool = eng::ad_sdk().is_rewarded_ready(adUnitId);
  return isRewardReadyBool;
}

bool AppLovinBase::isRewardReady() {
  const bool ready = isRewardReal();
  // Asking also starts a load when none is ready. With a waiting panel the answer is true
  // regardless, since the panel can cover the delay.
  if (!ready) LoadRewardedAd();
  return WaiterPanel ? true : ready;
}

void AppLovinBase::ShowRewardAd(const eng::Object& owner, Callback cb, const std::string& place) {
  // The token is shared with the callback and can be checked after the owner has gone, so a reward
  // is not paid into a closed screen.
  std::shared_ptr<bool> alive = owner.life_token();
  ShowRewardAd(
      [alive, cb = std::move(cb), place] {
        if (!*alive) {
          eng::log_warning("AppLovin: экран награды \"{}\" уже закрыт, награда не выдана", place);
          return;
        }
        if (cb) cb();
      },
      place);
}

void AppLovinBase::ShowRewardAd(Callback cb, const std::string& place) {
  clicked = false;
  eng::log_info("AppLovin: запрос рекламы за награду \"{}\"", place);
  // During the tutorial the reward is paid at once, with no advert and no analytics event.
  if (in_tutorial()) {
    eng::log_info("AppLovin: обучение, награда без рекламы");
    if (cb) cb();
    return;
  }
  const double t = now();
  eng::log_info("AppLovin: с прошлого запроса {:.2f} с, isDisplayedADS = {}", t - lastClickForReward, isDisplayedADS);
  // A second request is dropped, callback included, while an advert counts as displayed. After 30
  // s the flag no longer blocks, so a lost SDK signal cannot stop rewards for good: a request at
  // 10 s is ignored, one at 31 s goes through.
  if (t - lastClickForReward < 30.0 && isDisplayedADS) {
    eng::log_info("AppLovin: запрос пропущен, реклама ещё показывается");
    return;
  }
  callback = std::move(cb);
  lastClickForReward = t;
  isDisplayedADS = true;

  auto& sdk = eng::ad_sdk();
  if (sdk.is_rewarded_ready(adUnitId)) {
    // Set before the show, because the result handlers put it in their reports.
    placement = place;
    AdsAnalytics::send(AdsAnalytics::rewarded_available(placement));
    AdsAnalytics::send(AdsAnalytics::rewarded_started(placement));
    ApplyMute();
    sdk.show_rewarded(adUnitId, placement);
    runningLoadAds = false;
    isDisplayedADS = true;
    return;
  }
  AdsAnalytics::send(AdsAnalytics::rewarded_not_available(place));
  if (WaiterPanel) {
    // The canvas is looked up once and again only when the handle has become empty.
    if (!CanvasTr) CanvasTr = world().find("Canvas");
    eng::GameObject* window = WaiterPanel(world(), CanvasTr.get());
    if (window) window->set_local_position({0, 0, 0});
    auto* loader = window ? window->get_component<LoaderAds>() : nullptr;
    if (loader) {
      loader->init(callback, place);
    } else if (window) {
      // Nothing would ever close it: the request ends here instead of leaving it on screen.
      eng::log_error("AppLovin: шаблон окна ожидания без LoaderAds");
      world().destroy(window);
    }
  }
  // No advert is on screen on this path, so the next request must not be held back by the 30 s
  // rule.
  isDisplayedADS = false;
}

// Volumes below 0.1 count as silent. Called right before each show, so the advert follows the
// latest setting.
void AppLovinBase::ApplyMute() { eng::ad_sdk().set_muted(sound_volume() < 0.1f); }

void AppLovinBase::OnRewardLoaded(const eng::AdInfo&) {
  retryAttempt = 0;
  isRewardReadyBool = true;
  runningLoadAds = false;
}

void AppLovinBase::OnRewardLoadFailed(const std::string&, const eng::AdError* error) {
  last_error_reward = error ? static_cast<int>(error->code) : 0;
  isRewardReadyBool = false;
  // Counted before the delay is computed, so the first retry waits 1.5 s. A successful load or
  // display sets the count back to zero.
  retryAttempt += 1;
  const float delay = RetryDelay(retryAttempt);
  eng::log_info("AppLovin: загрузка не удалась ({}), повтор через {:.2f} с", AdsAnalytics::error_text(error), delay);
  Delay([this] { LoadRewardedAd(); }, delay);
}

void AppLovinBase::OnRewardDisplayFailed(const eng::AdError*, const eng::AdInfo&) {
  AdsAnalytics::send(AdsAnalytics::rewarded_display_cancel(placement));
  isRewardReadyBool = false;
  isDisplayedADS = false;
  LoadRewardedAd();
}

void AppLovinBase::OnRewardDisplayed(const eng::AdInfo&) {
  retryAttempt = 0;
  LoadRewardedAd();
}

void AppLovinBase::OnRewardHidden(const eng::AdInfo&) {
  // An empty callback marks a reward already paid, which is why OnRewardReceived() clears it.
  if (!callback) return;  // the reward came first and was paid
  // Some networks report the reward just after the hide: wait a moment before calling it off.
  if (!lateReward_.running()) lateReward_ = start_routine(LateRewardGrace());
}

eng::Routine AppLovinBase::LateRewardGrace() {
  co_await eng::wait_real_seconds(kLateRewardGrace);
  // The reward may have arrived during the wait; it clears both values, and then nothing is
  // reported as cancelled.
  if (!callback || !isDisplayedADS) co_return;
  AdsAnalytics::send(AdsAnalytics::rewarded_canceled(placement));
  // From here OnRewardReceived() ignores a reward for this advert, so one view is not reported as
  // both cancelled and watched.
  isDisplayedADS = false;
  LoadRewardedAd();
}

void AppLovinBase::OnRewardReceived(const eng::AdInfo& info) {
  eng::log_info("AppLovin: награда получена, колбэк {}", callback ? "есть" : "нет");
  if (!isDisplayedADS) return;
  // The reward came within the grace period, so the pending cancellation is stopped.
  if (lateReward_.running()) stop_routine(lateReward_);
  AdsAnalytics::send(AdsAnalytics::rewarded_watched(placement, clicked));
  eng::log_info("AppLovin: просмотрено");
  // A revenue of -1 is treated as no figure and is not reported.
  if (info.revenue != -1) AdsAnalytics::send_revenue(info, sdkConfiguration.country_code);
  retryAttempt = 0;
  // Taken out and the state reset before the call, because the callback may request another
  // advert; resetting afterwards would wipe that new request. The explicit nullptr is needed as a
  // move need not leave the source empty.
  Callback cb = std::move(callback);
  callback = nullptr;
  isRewardReadyBool = false;
  isDisplayedADS = false;
  if (cb) {
    // An exception from game code is logged here and does not travel back into the SDK's signal.
    // The reward is not tried again.
    try {
      cb();
      eng::log_info("AppLovin: награда выдана");
    } catch (const std::exception& e) {
      eng::log_error("AppLovin: ошибка в колбэке награды: {}", e.what());
    } catch (...) {
      eng::log_error("AppLovin: ошибка в колбэке награды");
    }
  }
}

void AppLovinBase::Delay(Callback action, float seconds) {
  // On an inactive component the action is dropped, not postponed.
  if (!is_active_and_enabled()) return;
  start_routine(DelayRoutine(std::move(action), seconds));
}

eng::Routine AppLovinBase::DelayRoutine(Callback action, float seconds) {
  co_await eng::wait_real_seconds(seconds);
  if (action) action();
}

// ---------------- full-screen ----------------

void AppLovinBase::InitInterstitial() {
  auto& cb = eng::ad_sdk().interstitial;
  eng::Handle<AppLovinBase> self(this);
  connections_.emplace_back(cb.loaded.connect([self](const eng::AdInfo&) {
    if (auto* me = self.get()) me->retryAttemptInter = 0;
  }));
  connections_.emplace_back(cb.load_failed.connect([self](const std::string&, const eng::AdError* error) {
    auto* me = self.get();
    if (!me) return;
    AdsAnalytics::send(AdsAnalytics::inter_load_failed(error));
    me->retryAttemptInter += 1;
    // LoadInterstitialAd() adds its own second, so the first retry reaches the SDK after about 2.5
    // s. The counter is separate from the rewarded one.
    me->Delay([self] { if (auto* m = self.get()) m->LoadInterstitialAd(); }, RetryDelay(me->retryAttemptInter));
  }));
  connections_.emplace_back(cb.display_failed.connect([self](const eng::AdError* error, const eng::AdInfo&) {
    auto* me = self.get();
    if (!me) return;
    AdsAnalytics::send(AdsAnalytics::inter_display_cancel(me->placement, error));
    me->isShowingInter = false;
    me->LoadInterstitialAd();
  }));
  connections_.emplace_back(cb.displayed.connect([self](const eng::AdInfo& info) {
    auto* me = self.get();
    // A display signal with no show pending from ShowInterstitialAd() is ignored, so it produces
    // no report.
    if (!me || !me->isShowingInter) return;
    // Kept for OnInterHidden(), which may have to report the revenue in place of the stopped
    // routine.
    me->interInfo_ = info;
    me->interReport_ = me->start_routine(me->InterReport(info));
    me->LoadInterstitialAd();
  }));
  connections_.emplace_back(cb.clicked.connect([self](const eng::AdInfo&) {
    if (auto* me = self.get()) {
      me->isInterClicked = true;
      eng::log_info("AppLovin: полноэкранная реклама нажата");
    }
  }));
  connections_.emplace_back(cb.hidden.connect([self](const eng::AdInfo& info) {
    if (auto* me = self.get()) me->OnInterHidden(info);
  }));
  LoadInterstitialAd();
}

void AppLovinBase::LoadInterstitialAd() {
  if (!is_active_and_enabled()) return;
  start_routine(LoadInterRoutine());
}

eng::Routine AppLovinBase::LoadInterRoutine() {
  co_await eng::wait_real_seconds(1.0f);
  auto& sdk = eng::ad_sdk();
  // Checked after the wait, so an advert that became ready in that second is not requested again.
  if (!sdk.is_interstitial_ready(InteradUnitId)) sdk.load_interstitial(InteradUnitId);
}

void AppLovinBase::ShowInterstitialAd(const std::string& place) {
  auto& sdk = eng::ad_sdk();
  const bool ready = sdk.is_interstitial_ready(InteradUnitId);
  eng::log_info("AppLovin: полноэкранная реклама \"{}\", готова {}", place, ready);
  if (ready) {
    placement = place;
    isShowingInter = true;
    // Cleared for each show, so a click on an earlier advert does not count for this one.
    isInterClicked = false;
    eng::log_info("AppLovin: показ полноэкранной рекламы");
    ApplyMute();
    sdk.show_interstitial(InteradUnitId, placement);
    return;
  }
  eng::log_info("AppLovin: полноэкранная реклама не готова");
  AdsAnalytics::send(AdsAnalytics::inter_not_available(place));
  LoadInterstitialAd();
}

eng::Routine AppLovinBase::InterReport(eng::AdInfo info) {
  // Takes its AdInfo by value because it resumes after the signal that supplied it has returned.
  // The short wait gives OnInterHidden() time to replace the report.
  co_await eng::wait_real_seconds(0.1f);
  AdsAnalytics::send(AdsAnalytics::inter_available(placement));
  AdsAnalytics::send(AdsAnalytics::inter_started(placement));
  AdsAnalytics::send(AdsAnalytics::inter_watched(placement, isInterClicked));
  if (info.revenue != -1) AdsAnalytics::send_revenue(info, sdkConfiguration.country_code);
  eng::log_info("AppLovin: полноэкранная реклама {}", isInterClicked ? "нажата" : "просмотрена");
  // Marks the report as sent, so a later hide does nothing.
  isShowingInter = false;
}

void AppLovinBase::OnInterHidden(const eng::AdInfo&) {
  // Closed before its report went out: the report says so instead of "watched".
  if (!isShowingInter || !interReport_.running()) return;
  // Stopping the routine first means only one of the two reports goes out: closing after 0.05 s
  // sends the cancelled one, closing after 5 s finds the watched one already sent.
  stop_routine(interReport_);
  AdsAnalytics::send(AdsAnalytics::inter_available(placement));
  AdsAnalytics::send(AdsAnalytics::inter_started(placement));
  AdsAnalytics::send(AdsAnalytics::inter_canceled(placement));
  if (interInfo_.revenue != -1) AdsAnalytics::send_revenue(interInfo_, sdkConfiguration.country_code);
  isShowingInter = false;
}

}  // namespace rh
