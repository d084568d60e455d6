/*
 * Lets a test play the ad network, the internet connection and the clock by hand. The fixture puts
 * its fakes into the process-wide slots before the test body and withdraws them afterwards, so the
 * code under test finds them without any wiring. Requests arrive in the fakes as recorded calls,
 * and answers go back when the test raises an SDK event or changes a flag. Time moves just when
 * the test steps the world. Metrics events and analytics rows are kept in two separate lists, both
 * as JSON text.
 */
#pragma once
// Shared fakes of the platform tests: a scriptable ad SDK, a recording analytics sink and
// metrics service, and a fixture with a stepped world and in-memory stored settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/services/ad_sdk.h"
#include "engine/services/metrics.h"
#include "engine/services/reachability.h"
#include "game/ADS/AnalyticsSink.h"
#include "game/ADS/AppLovinBase.h"

namespace rh::test {

// Has no behaviour of its own: a load or a show is noted, and no event follows until the test
// raises one. The ready flags stay as the test set them, even after a show.
class FakeAdSdk : public eng::AdSdk {
 public:
  void set_sdk_key(const std::string&) override {}
  void set_user_id(const std::string& id) override { user_id = id; }
  void initialize() override { initialized = true; }
  void set_verbose_logging(bool) override {}
  void set_has_user_consent(bool c) override {
    consent = c;
    consent_calls.push_back(c);
  }
  bool has_user_consent() const override { return consent; }
  void set_muted(bool m) override { muted = m; }
  bool is_rewarded_ready(const std::string&) const override { return rewarded_ready; }
  // Unscaled time, so gaps between requests can be measured while a wait window holds the time
  // scale at 0.
  void load_rewarded(const std::string&) override { rewarded_loads.push_back(eng::world().time().unscaled_time); }
  void show_rewarded(const std::string&, const std::string& p) override { rewarded_shows.push_back(p); }
  bool is_interstitial_ready(const std::string&) const override { return inter_ready; }
  void load_interstitial(const std::string&) override { inter_loads.push_back(eng::world().time().unscaled_time); }
  void show_interstitial(const std::string&, const std::string& p) override { inter_shows.push_back(p); }
  const eng::AdSdkConfiguration& configuration() const override { return config; }

  // `initialize()` just notes the call; the ready event is sent from here, at the moment a test
  // chooses.
  void ready() { on_sdk_initialized.raise(config); }

  bool initialized = false, consent = false, muted = false;
  bool rewarded_ready = false, inter_ready = false;
  std::string user_id;
  std::vector<bool> consent_calls;
  std::vector<double> rewarded_loads, inter_loads;
  std::vector<std::string> rewarded_shows, inter_shows;
  eng::AdSdkConfiguration config{"DE"};
};

struct Event {
  std::string name;
  std::string params;  // JSON text
};

class RecordingMetrics : public eng::Metrics {
 public:
  void log_event(const std::string& name, const std::vector<eng::MetricParam>& params) override {
    events.push_back({name, eng::metric_params_json(params).dump()});
  }
  void check_and_fix_dependencies(std::function<void(int)> done) override { done(status); }
  void set_collection_enabled(bool on) override { collection = on; }
  void set_report_uncaught_exceptions_as_fatal(bool on) override { fatal = on; }
  std::vector<Event> events;
  int status = 0;
  bool collection = false, fatal = false;
};

// A stepped world, in-memory settings, recorded analytics and metrics, a settable network.
class PlatformTest : public ::testing::Test {
 protected:
  PlatformTest() : saved_game_state_(AppLovinBase::GameState()) {
    // Filled by position, so the order must match the fields of the seam. The old value was
    // already saved in the initialiser list.
    AppLovinBase::GameState() = {[] { return true; }, [] { return false; }, [] { return 1.0f; }};
    eng::install_prefs(&prefs);
    eng::install_metrics(&metrics);
    eng::install_ad_sdk(&sdk);
    eng::set_internet_reachability([this] { return online; });
    rh::set_analytics_sink([this](const std::string& e, const eng::Json& p) { events.push_back({e, p.dump()}); });
    eng::log::set_stderr(false);
  }
  ~PlatformTest() override {
    // The members are destroyed after this body, so the world and its components go down with the
    // fakes already withdrawn. The world is declared after the fakes and is therefore destroyed
    // before them.
    AppLovinBase::GameState() = saved_game_state_;
    rh::set_analytics_sink(nullptr);
    eng::set_internet_reachability(nullptr);
    eng::install_ad_sdk(nullptr);
    eng::install_metrics(nullptr);
    eng::install_prefs(nullptr);
  }

  // Steps the world by `seconds` of real time in 1/60 s frames.
  void run(double seconds) {
    // Rounds to the nearest frame; plain truncation could lose one when the product falls just
    // under a whole number.
    int frames = int(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) world.step(1.0 / 60.0);
  }
  // Looks for plain text inside the JSON, so callers include the quotes to match a whole string
  // value, as in `"watched"`.
  int count(const std::string& name, const std::string& fragment = "") const {
    int n = 0;
    for (auto& e : events)
      if (e.name == name && e.params.find(fragment) != std::string::npos) ++n;
    return n;
  }

  AppLovinBase::GameStateSeam saved_game_state_;
  eng::Prefs prefs;
  RecordingMetrics metrics;
  FakeAdSdk sdk;
  eng::World world;
  bool online = true;
  std::vector<Event> events;
};

}  // namespace rh::test
