/*
 * Measures the frame rate in every update, while a separate endless routine samples the latest
 * value and writes it to the text.
 */
#include "game/FPSmetr.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/graphic.h"

namespace rh {

void FPSmetr::start() { start_routine(Refresh()); }

void FPSmetr::update() {
  const float dt = eng::time().unscaled_delta_time;
  fps = dt > 0.0f ? 1.0f / dt : 0.0f;
}

std::string FPSmetr::format(float value) {
  const long long whole = std::isfinite(value) ? std::llround(value) : 0;
  const std::string digits = std::to_string(whole < 0 ? -whole : whole);
  std::string out = whole < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: for 1234, at i = 1, three are
    // left, giving 1,234.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  out += '\n';
  return out;
}

eng::Routine FPSmetr::Refresh() {
  for (;;) {
    // An unchanged value leaves the text alone.
    if (fps != lastFps) {
      if (eng::Text* t = FPSText.get()) t->text = format(fps);
      lastFps = fps;
    }
    co_await eng::wait_real_seconds(refresh_interval());
  }
}

}  // namespace rh
