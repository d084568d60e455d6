/*
 * Starts analytics at most once per process. The configuration is built from the service settings
 * and goes either to a replacement callback or to the engine's analytics service, never to both.
 */
#include "game/AppMetricaActivator.h"

#include "engine/core/log.h"
#include "engine/services/analytics.h"
#include "engine/services/service_settings.h"

namespace rh {
namespace {
bool g_activated = false;
}

AppMetricaConfig AppMetricaActivator::BuildConfig() {
  AppMetricaConfig c;
  // Only the key is read from the settings; the other members keep the defaults given in the
  // struct.
  c.ApiKey = eng::services::setting_string(eng::services::load_settings("services.json"), "appmetrica_api_key");
  return c;
}

bool AppMetricaActivator::Activate() {
  if (g_activated) return false;
  // Raised before any work, so a second call made from inside Activation already returns false.
  g_activated = true;
  AppMetricaConfig c = BuildConfig();
  if (Activation) {
    Activation(c);
    return true;
  }
  eng::analytics().activate(eng::Json{{"api_key", c.ApiKey},
                                      {"crash_reporting", c.CrashReporting},
                                      {"session_timeout", c.SessionTimeout},
                                      {"location_tracking", c.LocationTracking},
                                      {"logs", c.Logs},
                                      {"first_activation_as_update", c.FirstActivationAsUpdate},
                                      {"data_sending", c.DataSendingEnabled}});
  eng::log_info("AppMetrica: активация (ключ {}, сессия {} с, отчёты о сбоях {}, геолокация {})",
                c.ApiKey.empty() ? "пуст" : "задан", c.SessionTimeout, c.CrashReporting, c.LocationTracking);
  return true;
}

void AppMetricaActivator::ResetForTests() { g_activated = false; }

}  // namespace rh
