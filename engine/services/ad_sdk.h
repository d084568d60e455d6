#pragma once
// The ad mediation SDK as the game sees it, and its desktop stand-in.
//
// The stand-in has no advert network: a "sponsored break" of its own (a full-screen overlay
// with a short countdown and a close button, drawn through SponsoredBreakView) stands for the
// advert. It reports loaded, load failed, display failed, displayed, clicked, hidden and reward
// callbacks like a real SDK, always later (on a following advance()), never inside the call
// that caused them. Fill rate, load delay and a failure mode come from
// data/services/ads.json or from a test.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/saved_text.h"

namespace eng {

enum class AdErrorCode : int {
  Unspecified = -1,
  NoFill = 204,
  AdLoadFailed = -5001,
  AdDisplayFailed = -4205,
  NetworkError = -1000,
  NetworkTimeout = -1001,
  NoNetwork = -1009,
  FullscreenAdAlreadyShowing = -23,
  FullscreenAdNotReady = -24,
};
// "NoFill", "AdLoadFailed", …; a code without a name gives its number.
std::string ad_error_name(AdErrorCode code);

struct AdError {
  AdErrorCode code = AdErrorCode::Unspecified;
  std::string message;
};

struct AdInfo {
  std::string ad_unit_identifier;
  std::string network_name;
  std::string placement;
  double revenue = -1.0;  // -1: not known
};

struct AdSdkConfiguration {
  std::string country_code;
};

// Callbacks of one advert kind. A failure may carry no error record (nullptr).
struct AdCallbacks {
  Event<const AdInfo&> loaded;
  Event<const std::string&, const AdError*> load_failed;  // unit id, error
  Event<const AdError*, const AdInfo&> display_failed;
  Event<const AdInfo&> displayed;
  Event<const AdInfo&> clicked;
  Event<const AdInfo&> hidden;
  Event<const AdInfo&> reward_received;  // rewarded adverts only
};

class AdSdk {
 public:
  virtual ~AdSdk() = default;

  virtual void set_sdk_key(const std::string& key) = 0;
  virtual void set_user_id(const std::string& id) = 0;
  // Raises on_sdk_initialized when ready.
  virtual void initialize() = 0;
  virtual void set_verbose_logging(bool on) = 0;
  virtual void set_has_user_consent(bool consent) = 0;
  virtual bool has_user_consent() const = 0;
  virtual void set_muted(bool muted) = 0;

  virtual bool is_rewarded_ready(const std::string& unit) const = 0;
  virtual void load_rewarded(const std::string& unit) = 0;
  virtual void show_rewarded(const std::string& unit, const std::string& placement) = 0;
  virtual bool is_interstitial_ready(const std::string& unit) const = 0;
  virtual void load_interstitial(const std::string& unit) = 0;
  virtual void show_interstitial(const std::string& unit, const std::string& placement) = 0;

  virtual const AdSdkConfiguration& configuration() const = 0;

  // Runs the SDK's timers; called once a frame on the game thread with the real frame time.
  virtual void advance(double /*real_dt*/) {}

  Event<const AdSdkConfiguration&> on_sdk_initialized;
  AdCallbacks rewarded;
  AdCallbacks interstitial;
};

// The game's SDK: the one installed, else a stand-in built from data/services/ads.json.
AdSdk& ad_sdk();
// Installs `sdk` (not owned; nullptr restores the default stand-in).
void install_ad_sdk(AdSdk* sdk);

// ---- the desktop stand-in ----

enum class AdStandInMode {
  normal,             // loads fill by fill_rate after load_delay; a break is shown
  always_rewarded,    // always ready; showing rewards at once (no break)
  never_available,    // every load fails with NoFill
  display_fails,      // loads fill, every show fails to display
  reward_after_hide,  // like normal, but the reward is reported after the hide callback
};
// "normal", "always_rewarded", …; unknown text gives normal.
AdStandInMode ad_standin_mode_from_text(std::string_view text);

struct AdStandInSettings {
  AdStandInMode mode = AdStandInMode::normal;
  double fill_rate = 1.0;        // share of loads that fill, 0..1
  double load_delay = 1.0;       // seconds of real time from load to result
  double break_seconds = 5.0;    // countdown of the sponsored break
  // With no one to press close (the logging view), the break ends by itself after the
  // countdown. A drawn view sets this false and waits for its close button.
  bool auto_close = true;
  std::string country_code = "US";
  std::string network_name = "Railhaul house break";
  double revenue = 0.0;          // reported revenue of one break (-1: unknown)
  uint32_t seed = 1;

  static AdStandInSettings from_json(const Json& j);
};

// What the sponsored break looks like. The stand-in tells the view what to show; the view
// calls the SDK's close_break() / click_break() when the player presses its buttons.
class SponsoredBreakView {
 public:
  virtual ~SponsoredBreakView() = default;
  virtual void open(bool rewarded, const std::string& placement, double seconds) = 0;
  virtual void countdown(double seconds_left) = 0;
  virtual void close() = 0;
};

// Logs the break instead of drawing it.
class LoggingSponsoredBreakView : public SponsoredBreakView {
 public:
  void open(bool rewarded, const std::string& placement, double seconds) override;
  void countdown(double) override {}
  void close() override;
};

class StandInAdSdk : public AdSdk {
 public:
  explicit StandInAdSdk(AdStandInSettings settings = {});

  AdStandInSettings& settings() { return settings_; }
  // Not owned; nullptr gives the logging view.
  void set_view(SponsoredBreakView* view) { view_ = view; }

  void set_sdk_key(const std::string& key) override { sdk_key_ = key; }
  void set_user_id(const std::string& id) override { user_id_ = id; }
  void initialize() override;
  void set_verbose_logging(bool on) override { verbose_ = on; }
  void set_has_user_consent(bool consent) override { consent_ = consent; }
  bool has_user_consent() const override { return consent_; }
  void set_muted(bool muted) override { muted_ = muted; }
  bool muted() const { return muted_; }

  bool is_rewarded_ready(const std::string& unit) const override;
  void load_rewarded(const std::string& unit) override { load(true, unit); }
  void show_rewarded(const std::string& unit, const std::string& placement) override { show(true, unit, placement); }
  bool is_interstitial_ready(const std::string& unit) const override;
  void load_interstitial(const std::string& unit) override { load(false, unit); }
  void show_interstitial(const std::string& unit, const std::string& placement) override { show(false, unit, placement); }

  const AdSdkConfiguration& configuration() const override { return config_; }
  void advance(double real_dt) override;

  // The player's buttons on the break.
  void close_break();
  void click_break();
  bool break_showing() const { return break_.active; }
  double break_seconds_left() const { return break_.active ? std::max(0.0, break_.ends_at - now_) : 0.0; }

 private:
  struct Slot {
    bool loading = false;
    bool ready = false;
  };
  struct Break {
    bool active = false;
    bool rewarded = false;
    bool countdown_done = false;
    AdInfo info;
    double ends_at = 0.0;
    float saved_time_scale = 1.0f;
  };

  void load(bool rewarded, const std::string& unit);
  void show(bool rewarded, const std::string& unit, const std::string& placement);
  void end_break(bool completed);
  void later(double delay, std::function<void()> fn);
  AdCallbacks& callbacks(bool rewarded) { return rewarded ? this->rewarded : this->interstitial; }
  Slot& slot(bool rewarded, const std::string& unit) { return slots_[{rewarded, unit}]; }
  SponsoredBreakView& view();
  AdInfo info_for(const std::string& unit, const std::string& placement) const;

  AdStandInSettings settings_;
  AdSdkConfiguration config_;
  std::string sdk_key_, user_id_;
  bool verbose_ = false, consent_ = false, muted_ = false, initialized_ = false;
  std::map<std::pair<bool, std::string>, Slot> slots_;
  Break break_;
  double now_ = 0.0;
  struct Pending {
    double at;
    uint64_t order;
    std::function<void()> fn;
  };
  std::deque<Pending> pending_;
  uint64_t next_order_ = 0;
  std::mt19937 rng_;
  SponsoredBreakView* view_ = nullptr;
  LoggingSponsoredBreakView logging_view_;
};

}  // namespace eng
