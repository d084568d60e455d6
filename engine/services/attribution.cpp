#include "engine/services/attribution.h"

#include "engine/core/log.h"

namespace eng {

void LoggingAttributionSdk::set_debug(bool on) { log_info("attribution stand-in: debug {}", on); }

void LoggingAttributionSdk::init(const std::string& dev_key, const std::string& app_id, ConversionListener* listener) {
  // The developer key is a credential: only whether one is set is logged.
  log_info("attribution stand-in: init (dev key {}, app id \"{}\", conversion listener {})",
           dev_key.empty() ? "empty" : "set", app_id, listener ? "yes" : "no");
}

void LoggingAttributionSdk::start() {
  started_ = true;
  log_info("attribution stand-in: started");
}

void LoggingAttributionSdk::log(const std::string& tag, const std::string& text) {
  log_info("attribution stand-in: {}: {}", tag, text);
}

namespace {
AttributionSdk* g_installed = nullptr;
}

AttributionSdk& attribution_sdk() {
  if (g_installed) return *g_installed;
  static LoggingAttributionSdk standin;
  return standin;
}

// The caller must keep `sdk` alive until another pointer, or nullptr, is installed.
void install_attribution_sdk(AttributionSdk* sdk) { g_installed = sdk; }

}  // namespace eng
