#pragma once
// Activates the event analytics SDK once per start, before the first scene loads.
#include <functional>
#include <string>

namespace rh {

struct AppMetricaConfig {
  std::string ApiKey;  // settings: data/services/services.json "appmetrica_api_key" (empty here)
  bool CrashReporting = true;
  int SessionTimeout = 300;
  bool LocationTracking = false;
  bool Logs = false;
  bool FirstActivationAsUpdate = false;
  bool DataSendingEnabled = true;
};

struct AppMetricaActivator {
  // Replaces what activation does (tests); by default the configuration goes to
  // eng::analytics().activate and is logged (the key only as set or empty).
  static inline std::function<void(const AppMetricaConfig&)> Activation;

  static AppMetricaConfig BuildConfig();
  // Once per process; later calls do nothing. Returns whether this call activated.
  static bool Activate();
  static void ResetForTests();
};

}  // namespace rh
