#pragma once
// Where the advert analytics events go: the event analytics service (eng::analytics()) unless
// a sink is set (tests watch the events through one).
#include <functional>
#include <string>

#include "engine/core/saved_text.h"

namespace rh {

using AnalyticsSink = std::function<void(const std::string& event, const eng::Json& params)>;

// Sends one event through the current sink.
void send_analytics(const std::string& event, const eng::Json& params);
// Replaces the sink (an empty function restores the event analytics service).
void set_analytics_sink(AnalyticsSink sink);

}  // namespace rh
