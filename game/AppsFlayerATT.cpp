/*
 * Starts the attribution SDK from one surviving component and passes the SDK's callbacks on to its
 * log. init picks a delay and starts a coroutine, which hands over the settings only after the
 * wait. init does not load those settings itself, so LoadSettings has to run before the coroutine
 * reaches them.
 */
#include "game/AppsFlayerATT.h"

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/services/service_settings.h"

namespace rh {

void AppsFlayerATT::LoadSettings() {
  eng::Json j = eng::services::load_settings("services.json");
  if (auto it = j.find("attribution"); it != j.end() && it->is_object()) {
    // Each read passes the field's present value as the fallback.
    devKey = eng::services::setting_string(*it, "dev_key", devKey);
    appID = eng::services::setting_string(*it, "app_id", appID);
    isDebug = eng::services::setting_bool(*it, "debug", isDebug);
    getConversionData = eng::services::setting_bool(*it, "conversion_data", getConversionData);
  }
}

void AppsFlayerATT::awake() {
  if (Instance && Instance != this) {
    world().destroy(&game_object());
    return;
  }
  Instance = this;
  world().dont_destroy_on_load(&game_object());
}

void AppsFlayerATT::on_destroy() {
  // A discarded copy also ends up here, and the test keeps it from clearing the pointer to the
  // survivor.
  if (Instance == this) Instance = nullptr;
}

void AppsFlayerATT::init() {
  // A missing entry counts as 0, so a new player waits 2 s; only the value 1 removes the delay.
  float delay = eng::prefs().get_int("tutorial_done", 0) == 1 ? 0.0f : 2.0f;
  start_routine(StartRoutine(delay));
}

eng::Routine AppsFlayerATT::StartRoutine(float delay) {
  eng::log_info("AppsFlyer: запуск через {} с", delay);
  if (delay > 0) co_await eng::wait_real_seconds(delay);
  auto& sdk = eng::attribution_sdk();
  sdk.set_debug(isDebug);
  // With getConversionData off the SDK gets no listener.
  sdk.init(devKey, appID, getConversionData ? this : nullptr);
  sdk.start();
  started_ = true;
  eng::log_info("AppsFlyer: запущен");
}

void AppsFlayerATT::onConversionDataSuccess(const std::string& data) {
  eng::attribution_sdk().log("didReceiveConversionData", data);
}
void AppsFlayerATT::onConversionDataFail(const std::string& error) {
  eng::attribution_sdk().log("didReceiveConversionDataWithError", error);
}
void AppsFlayerATT::onAppOpenAttribution(const std::string& data) {
  eng::attribution_sdk().log("onAppOpenAttribution", data);
}
void AppsFlayerATT::onAppOpenAttributionFailure(const std::string& error) {
  eng::attribution_sdk().log("onAppOpenAttributionFailure", error);
}

}  // namespace rh
