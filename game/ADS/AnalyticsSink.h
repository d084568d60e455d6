#pragma once
// Where the game's event analytics go. Until the lead connects the event analytics service,
// events are logged. Tests replace the sink to watch the events.
#include <functional>
#include <string>

#include "engine/core/saved_text.h"

namespace rh {

using AnalyticsSink = std::function<void(const std::string& event, const eng::Json& params)>;

// Sends one event through the current sink.
void send_analytics(const std::string& event, const eng::Json& params);
// Replaces the sink (an empty function restores the logging one).
void set_analytics_sink(AnalyticsSink sink);

}  // namespace rh
