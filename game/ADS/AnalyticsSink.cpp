/*
 * Holds one replaceable sink for the whole program and falls back to the analytics service while
 * it is empty.
 */
#include "game/ADS/AnalyticsSink.h"

#include "engine/services/analytics.h"

namespace rh {
namespace {
AnalyticsSink& sink() {
  // Built on first use, so start-up order does not matter.
  static AnalyticsSink s;
  return s;
}
}  // namespace

void send_analytics(const std::string& event, const eng::Json& params) {
  auto& s = sink();
  if (s) s(event, params);
  else eng::analytics().report_event(event, params);
}

void set_analytics_sink(AnalyticsSink s) { sink() = std::move(s); }

}  // namespace rh
