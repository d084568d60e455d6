/*
 * Builds the advert analytics events and sends them. Each builder starts from base(), which writes
 * the shared keys, adds the extras of its own event and returns a Row; nothing leaves until send()
 * passes that row to the analytics sink. The event name tells the stage (available, started or
 * watch) and "result" tells how that stage ended. Revenue takes a separate path through the
 * metrics service.
 */
#include "game/ADS/AdsAnalytics.h"

#include "engine/core/prefs.h"
#include "engine/services/metrics.h"
#include "engine/services/reachability.h"
#include "game/ADS/AnalyticsSink.h"

namespace rh {

using eng::Json;

int AdsAnalytics::level_count() { return eng::prefs().get_int("level_start_count", 1); }
bool AdsAnalytics::connection() { return eng::internet_reachable(); }

std::string AdsAnalytics::error_text(const eng::AdError* error) {
  return error ? eng::ad_error_name(error->code) : std::string("errorInfo is null");
}

namespace {
Json base(const char* type, const std::string* placement, const char* result) {
  Json j = Json::object();
  j["ad_type"] = type;
  // A null placement leaves the key out altogether; inter_load_failed() uses this, since a load is
  // not tied to a placement.
  if (placement) j["placement"] = *placement;
  j["result"] = result;
  return j;
}
}  // namespace

AdsAnalytics::Row AdsAnalytics::rewarded_available(const std::string& p) {
  Json j = base("rewarded", &p, "success");
  j["connection"] = connection();
  return {"video_ads_available", j};
}
AdsAnalytics::Row AdsAnalytics::rewarded_started(const std::string& p) {
  return {"video_ads_started", base("rewarded", &p, "start")};
}
// Shares its event name with rewarded_available(), so only "result" tells the two apart.
AdsAnalytics::Row AdsAnalytics::rewarded_not_available(const std::string& p) {
  Json j = base("rewarded", &p, "not_available");
  j["connection"] = connection();
  return {"video_ads_available", j};
}
// "cancel" under the started event means the advert could not be displayed; "canceled" under the
// watch event means it was shown but not completed.
AdsAnalytics::Row AdsAnalytics::rewarded_display_cancel(const std::string& p) {
  return {"video_ads_started", base("rewarded", &p, "cancel")};
}
AdsAnalytics::Row AdsAnalytics::rewarded_canceled(const std::string& p) {
  Json j = base("rewarded", &p, "canceled");
  j["connection"] = connection();
  j["level_count"] = level_count();
  return {"video_ads_watch", j};
}
AdsAnalytics::Row AdsAnalytics::rewarded_watched(const std::string& p, bool clicked) {
  // A click replaces "watched" rather than adding a second event, so one view yields one row.
  Json j = base("rewarded", &p, clicked ? "clicked" : "watched");
  j["connection"] = connection();
  j["level_count"] = level_count();
  return {"video_ads_watch", j};
}
AdsAnalytics::Row AdsAnalytics::inter_not_available(const std::string& p) {
  Json j = base("interstitial", &p, "not_available");
  j["connection"] = connection();
  return {"video_ads_available", j};
}
AdsAnalytics::Row AdsAnalytics::inter_load_failed(const eng::AdError* error) {
  Json j = base("interstitial", nullptr, "not_available");
  // The key is present even without an error record, as error_text() supplies a fixed text for
  // null.
  j["error"] = error_text(error);
  j["connection"] = connection();
  return {"video_ads_available", j};
}
AdsAnalytics::Row AdsAnalytics::inter_display_cancel(const std::string& p, const eng::AdError* error) {
  Json j = base("interstitial", &p, "cancel");
  j["error"] = error_text(error);
  return {"video_ads_started", j};
}
AdsAnalytics::Row AdsAnalytics::inter_available(const std::string& p) {
  Json j = base("interstitial", &p, "success");
  j["connection"] = connection();
  return {"video_ads_available", j};
}
AdsAnalytics::Row AdsAnalytics::inter_started(const std::string& p) {
  Json j = base("interstitial", &p, "start");
  j["level_count"] = level_count();
  return {"video_ads_started", j};
}
AdsAnalytics::Row AdsAnalytics::inter_watched(const std::string& p, bool clicked) {
  Json j = base("interstitial", &p, clicked ? "clicked" : "watched");
  j["connection"] = connection();
  j["level_count"] = level_count();
  return {"video_ads_watch", j};
}
AdsAnalytics::Row AdsAnalytics::inter_canceled(const std::string& p) {
  Json j = base("interstitial", &p, "canceled");
  j["connection"] = connection();
  j["level_count"] = level_count();
  return {"video_ads_watch", j};
}

void AdsAnalytics::send(const Row& row) { send_analytics(row.event, row.params); }

// Goes straight to metrics(), so a sink set with set_analytics_sink() does not see it. The country
// code is sent as "location" and the currency is fixed.
void AdsAnalytics::send_revenue(const eng::AdInfo& info, const std::string& country_code) {
  eng::metrics().log_event(eng::Metrics::kEventPurchase, {{"adUnitIdentifier", info.ad_unit_identifier},
                                                          {"networkName", info.network_name},
                                                          {"value", info.revenue},
                                                          {"location", country_code},
                                                          {"currency", std::string("USD")}});
}

}  // namespace rh
