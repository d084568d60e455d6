#include "game/ADS/AnalyticsSink.h"

#include "engine/core/log.h"

namespace rh {
namespace {
AnalyticsSink& sink() {
  static AnalyticsSink s;
  return s;
}
}  // namespace

void send_analytics(const std::string& event, const eng::Json& params) {
  auto& s = sink();
  if (s) s(event, params);
  else eng::log_info("analytics: {} {}", event, params.dump(-1, ' ', false, eng::Json::error_handler_t::replace));
}

void set_analytics_sink(AnalyticsSink s) { sink() = std::move(s); }

}  // namespace rh
