#include "engine/services/social.h"

#include "engine/core/log.h"

namespace eng {

void LoggingSocialSdk::init(std::function<void()> on_init, std::function<void(bool)>) {
  log_info("social stand-in: init");
  // Set before the callback, so an `on_init` that asks is_initialized() already gets true.
  initialized_ = true;
  if (on_init) on_init();
}

void LoggingSocialSdk::activate_app() { log_info("social stand-in: app activated"); }

void LoggingSocialSdk::set_advertiser_tracking_enabled(bool on) {
  tracking_ = on;
  log_info("social stand-in: advertiser tracking {}", on);
}

namespace {
SocialSdk* g_installed = nullptr;
}

SocialSdk& social_sdk() {
  if (g_installed) return *g_installed;
  static LoggingSocialSdk standin;
  return standin;
}

void install_social_sdk(SocialSdk* sdk) { g_installed = sdk; }

}  // namespace eng
