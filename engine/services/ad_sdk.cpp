/*
 * Simulates adverts on a private clock. Loads and shows change per-unit slot flags and queue
 * closures through later(); advance() moves the clock, runs the break's countdown and then raises
 * the events whose time has come, so without regular advance() calls no result is reported. A
 * single break_ is shared by rewarded and interstitial adverts, so one blocks the other. While it
 * is active the current World's time scale is zero, and end_break() puts the saved value back.
 */
#include "engine/services/ad_sdk.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/service_settings.h"

namespace eng {

std::string ad_error_name(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::Unspecified: return "Unspecified";
    case AdErrorCode::NoFill: return "NoFill";
    case AdErrorCode::AdLoadFailed: return "AdLoadFailed";
    case AdErrorCode::AdDisplayFailed: return "AdDisplayFailed";
    case AdErrorCode::NetworkError: return "NetworkError";
    case AdErrorCode::NetworkTimeout: return "NetworkTimeout";
    case AdErrorCode::NoNetwork: return "NoNetwork";
    case AdErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
    case AdErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
  }
  return std::to_string(static_cast<int>(code));
}

AdStandInMode ad_standin_mode_from_text(std::string_view text) {
  if (text == "always_rewarded") return AdStandInMode::always_rewarded;
  if (text == "never_available") return AdStandInMode::never_available;
  if (text == "display_fails") return AdStandInMode::display_fails;
  if (text == "reward_after_hide") return AdStandInMode::reward_after_hide;
  // Empty text counts as unset and gives normal without a warning.
  if (!text.empty() && text != "normal") log_warning("ads stand-in: unknown mode \"{}\", using normal", text);
  return AdStandInMode::normal;
}

AdStandInSettings AdStandInSettings::from_json(const Json& j) {
  AdStandInSettings s;
  // The settings may sit under a "standin" object or directly at the top level.
  const Json& st = (j.contains("standin") && j["standin"].is_object()) ? j["standin"] : j;
  s.mode = ad_standin_mode_from_text(services::setting_string(st, "mode", "normal"));
  s.fill_rate = std::clamp(services::setting_number(st, "fill_rate", s.fill_rate), 0.0, 1.0);
  s.load_delay = std::clamp(services::setting_number(st, "load_delay", s.load_delay), 0.0, 600.0);
  s.break_seconds = std::clamp(services::setting_number(st, "break_seconds", s.break_seconds), 0.0, 600.0);
  s.auto_close = services::setting_bool(st, "auto_close", s.auto_close);
  s.country_code = services::setting_string(st, "country_code", s.country_code);
  s.network_name = services::setting_string(st, "network_name", s.network_name);
  s.revenue = services::setting_number(st, "revenue", s.revenue);
  // Clamped while still a double, because converting a value outside the range of uint32_t is
  // undefined; -5 becomes seed 0.
  s.seed = static_cast<uint32_t>(std::clamp(services::setting_number(st, "seed", 1), 0.0, 4294967295.0));
  return s;
}

// ---- global ----

namespace {
AdSdk* g_installed = nullptr;
}

AdSdk& ad_sdk() {
  if (g_installed) return *g_installed;
  // Built on the first call made with nothing installed, so the settings file is read once and
  // later edits to it have no effect in this run.
  static StandInAdSdk standin(AdStandInSettings::from_json(services::load_settings("ads.json")));
  return standin;
}

void install_ad_sdk(AdSdk* sdk) { g_installed = sdk; }

// ---- views ----

void LoggingSponsoredBreakView::open(bool rewarded, const std::string& placement, double seconds) {
  log_info("ads stand-in: sponsored break ({}, \"{}\") for {:.1f} s", rewarded ? "rewarded" : "interstitial",
           placement, seconds);
}
void LoggingSponsoredBreakView::close() { log_info("ads stand-in: sponsored break closed"); }

// ---- stand-in ----

StandInAdSdk::StandInAdSdk(AdStandInSettings settings) : settings_(std::move(settings)), rng_(settings_.seed) {
  config_.country_code = settings_.country_code;
}

SponsoredBreakView& StandInAdSdk::view() { return view_ ? *view_ : logging_view_; }

AdInfo StandInAdSdk::info_for(const std::string& unit, const std::string& placement) const {
  return AdInfo{unit, settings_.network_name, placement, settings_.revenue};
}

void StandInAdSdk::later(double delay, std::function<void()> fn) {
  // A negative delay counts as zero. The order number separates entries due at the same moment, so
  // two callbacks queued with delay 0 run in the order they were queued.
  pending_.push_back(Pending{now_ + std::max(0.0, delay), next_order_++, std::move(fn)});
}

void StandInAdSdk::initialize() {
  if (initialized_) return;
  initialized_ = true;
  // Copied again because settings() lets a caller change the country code after construction.
  config_.country_code = settings_.country_code;
  later(0, [this] { on_sdk_initialized.raise(config_); });
}

bool StandInAdSdk::is_rewarded_ready(const std::string& unit) const {
  if (settings_.mode == AdStandInMode::always_rewarded) return true;
  // Uses find() rather than slot(), which would insert an entry; a unit never loaded is simply not
  // ready.
  auto it = slots_.find({true, unit});
  return it != slots_.end() && it->second.ready;
}

bool StandInAdSdk::is_interstitial_ready(const std::string& unit) const {
  if (settings_.mode == AdStandInMode::always_rewarded) return true;
  auto it = slots_.find({false, unit});
  return it != slots_.end() && it->second.ready;
}

void StandInAdSdk::load(bool rewarded, const std::string& unit) {
  Slot& s = slot(rewarded, unit);
  // The repeated request gets no callback of its own, so a caller must check readiness rather than
  // wait for a second loaded event.
  if (s.loading || s.ready) return;  // one load at a time, as the networks do
  if (settings_.mode == AdStandInMode::always_rewarded) {
    s.ready = true;
    later(0, [this, rewarded, unit] { callbacks(rewarded).loaded.raise(info_for(unit, "")); });
    return;
  }
  s.loading = true;
  // The delay is fixed at the request, but mode and fill rate are read when it ends, so changing
  // them during a load changes its result.
  later(settings_.load_delay, [this, rewarded, unit] {
    Slot& sl = slot(rewarded, unit);
    sl.loading = false;
    // Draws lie from 0 up to 1, so a rate of 0.25 fills about one load in four and 0 fills none.
    // In never_available mode no number is drawn and the random sequence stays where it was.
    bool fill = settings_.mode != AdStandInMode::never_available &&
                std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < settings_.fill_rate;
    // A full rate must not depend on the draw, which rounding can bring up to 1.0 in some standard
    // libraries.
    if (settings_.mode != AdStandInMode::never_available && settings_.fill_rate >= 1.0) fill = true;
    if (fill) {
      sl.ready = true;
      callbacks(rewarded).loaded.raise(info_for(unit, ""));
    } else {
      // The error lives only for the duration of the raise; a handler that needs it longer must
      // copy it.
      AdError err{AdErrorCode::NoFill, "no fill"};
      callbacks(rewarded).load_failed.raise(unit, &err);
    }
  });
}

void StandInAdSdk::show(bool rewarded, const std::string& unit, const std::string& placement) {
  AdInfo info = info_for(unit, placement);
  // `text` is kept as a bare pointer until a later advance(), so pass string literals only.
  auto fail = [this, rewarded, info](AdErrorCode code, const char* text) {
    later(0, [this, rewarded, info, code, text] {
      AdError err{code, text};
      callbacks(rewarded).display_failed.raise(&err, info);
    });
  };
  // Checked before the slot is touched, so an advert already loaded stays ready for another try.
  if (break_.active) return fail(AdErrorCode::FullscreenAdAlreadyShowing, "a break is already showing");
  Slot& s = slot(rewarded, unit);
  if (settings_.mode == AdStandInMode::always_rewarded) {
    s.ready = false;  // ready again at once through the mode; a later mode starts clean
    // One closure raises all the events, which fixes their order: displayed, reward, hidden.
    later(0, [this, rewarded, info] {
      auto& cb = callbacks(rewarded);
      cb.displayed.raise(info);
      if (rewarded) cb.reward_received.raise(info);
      cb.hidden.raise(info);
    });
    return;
  }
  if (!s.ready) return fail(AdErrorCode::FullscreenAdNotReady, "nothing loaded");
  // The loaded advert is used up before the failure mode is tested, so a failed display also needs
  // a new load.
  s.ready = false;
  if (settings_.mode == AdStandInMode::display_fails) return fail(AdErrorCode::AdDisplayFailed, "display failed");

  break_ = Break{};
  break_.active = true;
  break_.rewarded = rewarded;
  break_.info = info;
  // Shown at clock 10 with a 5 second break, the countdown ends at 15.
  break_.ends_at = now_ + settings_.break_seconds;
  if (World* w = World::current()) {
    // The game pauses itself while the break covers it, as it did under the phone's OS.
    break_.saved_time_scale = w->time().time_scale;
    w->time().time_scale = 0.0f;
  }
  view().open(rewarded, placement, settings_.break_seconds);
  later(0, [this, rewarded, info] { callbacks(rewarded).displayed.raise(info); });
}

void StandInAdSdk::advance(double real_dt) {
  now_ += std::max(0.0, real_dt);
  if (break_.active) {
    view().countdown(break_seconds_left());
    if (!break_.countdown_done && now_ >= break_.ends_at) {
      break_.countdown_done = true;
      // countdown_done lets this run once, even if the break then stays open for many frames. The
      // reward queued here is already due and runs later in this same call, ahead of any hidden
      // callback.
      if (break_.rewarded && settings_.mode != AdStandInMode::reward_after_hide) {
        AdInfo info = break_.info;
        later(0, [this, info] { rewarded.reward_received.raise(info); });
      }
      if (settings_.auto_close) end_break(true);
    }
  }
  // Callbacks due by now, in the order they were queued; those queued meanwhile wait a frame.
  std::stable_sort(pending_.begin(), pending_.end(),
                   [](const Pending& a, const Pending& b) { return a.at < b.at || (a.at == b.at && a.order < b.order); });
  const uint64_t horizon = next_order_;
  std::deque<Pending> keep;
  std::vector<std::function<void()>> run;
  for (auto& p : pending_) {
    // The small tolerance absorbs rounding in the summed clock: ten steps of 0.1 add up to
    // slightly under 1.0, yet a callback due at 1.0 should run.
    if (p.at <= now_ + 1e-9 && p.order < horizon) run.push_back(std::move(p.fn));
    else keep.push_back(std::move(p));
  }
  // Due callbacks have left pending_ before any runs, so a handler may call load() or show() and
  // queue more without disturbing the loop.
  pending_.swap(keep);
  for (auto& fn : run) fn();
}

void StandInAdSdk::close_break() {
  // Closing before the countdown is done counts as not completed, and no reward follows.
  if (break_.active) end_break(break_.countdown_done);
}

void StandInAdSdk::click_break() {
  if (!break_.active) return;
  // Copied because the break may have ended, or another begun, by the time the callback runs. A
  // click leaves the break open.
  AdInfo info = break_.info;
  bool rewarded_kind = break_.rewarded;
  later(0, [this, rewarded_kind, info] { callbacks(rewarded_kind).clicked.raise(info); });
}

void StandInAdSdk::end_break(bool completed) {
  if (!break_.active) return;
  // The queued callbacks use this copy, since a new show() overwrites break_.
  Break b = break_;
  // Cleared before the view closes, so a view that calls close_break() from its close() does not
  // end the break twice.
  break_.active = false;
  if (World* w = World::current()) w->time().time_scale = b.saved_time_scale;
  view().close();
  // Queued before the reward below, and equal due times run in queue order, so hidden is reported
  // first.
  later(0, [this, b] { callbacks(b.rewarded).hidden.raise(b.info); });
  if (completed && b.rewarded && settings_.mode == AdStandInMode::reward_after_hide)
    later(0, [this, b] { rewarded.reward_received.raise(b.info); });
}

}  // namespace eng
