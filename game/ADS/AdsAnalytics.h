#pragma once
// The advert analytics events: one builder per row of the advert event table, each giving the
// event's keys in their fixed order, and the revenue report to the second analytics service.
#include <string>

#include "engine/core/saved_text.h"
#include "engine/services/ad_sdk.h"

namespace rh {

struct AdsAnalytics {
  // "level_start_count" read with default 1.
  static int level_count();
  // The device reports any internet reachability.
  static bool connection();
  // The SDK error's name, or "errorInfo is null" when there is no error record.
  static std::string error_text(const eng::AdError* error);

  // Row builders: {event, params}.
  struct Row {
    std::string event;
    eng::Json params;
  };
  static Row rewarded_available(const std::string& placement);         // 1
  static Row rewarded_started(const std::string& placement);           // 2
  static Row rewarded_not_available(const std::string& placement);     // 3
  static Row rewarded_display_cancel(const std::string& placement);    // 4
  static Row rewarded_canceled(const std::string& placement);          // 5
  static Row rewarded_watched(const std::string& placement, bool clicked);  // 6
  static Row inter_not_available(const std::string& placement);        // 7
  static Row inter_load_failed(const eng::AdError* error);             // 8
  static Row inter_display_cancel(const std::string& placement, const eng::AdError* error);  // 9
  static Row inter_available(const std::string& placement);            // 10
  static Row inter_started(const std::string& placement);              // 11
  static Row inter_watched(const std::string& placement, bool clicked);  // 12
  // A full-screen advert closed before its report went out.
  static Row inter_canceled(const std::string& placement);

  static void send(const Row& row);
  // The revenue report (second analytics service).
  static void send_revenue(const eng::AdInfo& info, const std::string& country_code);
};

}  // namespace rh
