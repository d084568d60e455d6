#pragma once
// The consent-management platform SDK and its stand-in. The stand-in answers by default that no
// further consent has to be collected for the player's region; data/services/consent_platform.json
// (or a test) can make it ask, stay silent or fail to initialise. Its first-layer screen goes
// through FirstLayerView (logging by default, answering with the configured consents).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/saved_text.h"

namespace eng {

struct CmpConsent {
  std::string name;
  std::string template_id;
  bool status = false;
  bool mediated = false;
};

struct CmpReadyStatus {
  bool should_collect_consent = false;
  bool banner_required_at_location = false;
  std::vector<CmpConsent> consents;
  std::string country_code;
  std::string region_code;
};

struct CmpOptions {
  std::string ruleset_id;
  int initialize_timeout_ms = 10000;
  int request_timeout_ms = 10000;
  bool debug_mode = false;
  bool consent_mediation = false;
  bool system_back_button_disabled = false;
  std::string host_object_name;
};

class ConsentPlatform {
 public:
  using ReadyFn = std::function<void(const CmpReadyStatus&)>;
  using ErrorFn = std::function<void(const std::string&)>;
  using ResponseFn = std::function<void(const std::vector<CmpConsent>&)>;

  virtual ~ConsentPlatform() = default;
  virtual void configure(const CmpOptions& options) = 0;
  virtual void initialize(ReadyFn on_ready, ErrorFn on_error) = 0;
  virtual bool is_initialized() const = 0;
  virtual void show_first_layer(ResponseFn on_response) = 0;
  virtual void clear_user_session() = 0;
  // Runs the platform's timers, once a frame on the game thread.
  virtual void advance(double /*real_dt*/) {}

  // Consents applied to the mediated SDKs.
  Event<const std::vector<CmpConsent>&> on_consent_mediation;
};

ConsentPlatform& consent_platform();
void install_consent_platform(ConsentPlatform* platform);  // not owned; nullptr: the stand-in

// ---- stand-in ----

enum class CmpStandInMode { ready, silent, init_error };

struct CmpStandInSettings {
  CmpStandInMode mode = CmpStandInMode::ready;
  bool should_collect_consent = false;  // "no further consent for the player's region"
  double init_delay = 0.5;              // seconds of real time
  std::string country_code = "US";
  std::string region_code = "";
  std::vector<CmpConsent> consents = {{"Analytics", "standin-analytics", true, true},
                                      {"Advertising", "standin-ads", true, true}};
  // The logging first layer answers after this many seconds; negative: never (a silent screen).
  double first_layer_answer_after = 0.0;

  static CmpStandInSettings from_json(const Json& j);
};

class FirstLayerView {
 public:
  virtual ~FirstLayerView() = default;
  // Shows the platform's first layer; `answer` is called with the player's consents.
  virtual void show(const std::vector<CmpConsent>& offered, ConsentPlatform::ResponseFn answer) = 0;
};

class StandInConsentPlatform : public ConsentPlatform {
 public:
  explicit StandInConsentPlatform(CmpStandInSettings settings = {});
  CmpStandInSettings& settings() { return settings_; }
  void set_view(FirstLayerView* view) { view_ = view; }  // not owned; nullptr: logging

  void configure(const CmpOptions& options) override;
  void initialize(ReadyFn on_ready, ErrorFn on_error) override;
  bool is_initialized() const override { return initialized_; }
  void show_first_layer(ResponseFn on_response) override;
  void clear_user_session() override;
  void advance(double real_dt) override;

  const CmpOptions& options() const { return options_; }
  int first_layer_shows() const { return shows_; }

 private:
  struct Timer {
    double at;
    std::function<void()> fn;
  };
  void later(double delay, std::function<void()> fn) { timers_.push_back({now_ + delay, std::move(fn)}); }

  CmpStandInSettings settings_;
  CmpOptions options_;
  bool initialized_ = false;
  int shows_ = 0;
  double now_ = 0.0;
  std::vector<Timer> timers_;
  FirstLayerView* view_ = nullptr;
};

}  // namespace eng
