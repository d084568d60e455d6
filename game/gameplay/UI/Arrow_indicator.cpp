/*
 * Turns a needle toward a target value and lays out the coloured zones behind it. setValue only
 * stores the target; fixed_update eases SmoothValue toward it and turns the needle through
 * angleOf. While a shake runs, two routines feed the same step by writing noize and Value.
 */
#include "game/gameplay/UI/Arrow_indicator.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "game/Utils.h"

namespace rh {

// Init calls this too, so whichever runs first reads the rest angle; a second read could take an
// already turned needle as the start. A rotation of -90 is stored as 270.
void Arrow_indicator::awake() {
  if (startTaken_) return;
  startTaken_ = true;
  if (auto* a = Arrow.get()) {
    float d = std::fmod(a->local_rotation(), 360.0f);
    startAngle = d < 0 ? d + 360.0f : d;
  }
}

float Arrow_indicator::angleOf(float v) const {
  return Utils::remap(minValue, MaxValue, startAngle, startAngle + MaxAngle, v);
}

void Arrow_indicator::Init(float max, const std::vector<std::pair<float, float>>& zones) {
  awake();
  MaxValue = max;
  if (zones.empty()) return;
  eng::Image* images[4] = {blueZone.get(), greenZone.get(), yelowZone.get(), redZone.get()};
  eng::GameObject* turns[4] = {blueZoneRT.get(), greenZoneRT.get(), yelowZoneRT.get(), redZoneRT.get()};
  for (size_t i = 0; i < 4 && i < zones.size(); ++i) {
    if (!images[i]) continue;
    float from = zones[i].first, to = zones[i].second;
    if (turns[i]) turns[i]->set_local_rotation(angleOf(from) - 180.0f + MaxAngle);
    if (from < minValue) from = minValue;
    if (to > MaxValue) to = MaxValue;
    const float range = MaxValue - minValue;
    // The fill is the zone's share of the sweep as part of a full circle: with the default range
    // and sweep, 70 to 140 fills 0.75 / 140 * 70 = 0.375.
    const float fill = range != 0 ? (std::fabs(MaxAngle) / 360.0f) / range * (to - from) : 0.0f;
    images[i]->fill_amount = fill > 0 ? fill : 0.0f;
  }
}

void Arrow_indicator::setValue(float v) {
  const float p = Utils::remap(minValue, MaxValue, 0, 100, v);
  // The comparison is with the last accepted percent, so small changes add up until they pass the
  // threshold.
  if (std::fabs(curPercent - p) > PercentUpdate) {
    Value = v;
    curPercent = p;
  }
}

void Arrow_indicator::fixed_update() {
  const float dt = eng::time().fixed_delta_time;
  // The noise goes into SmoothValue for one step only and is then eased out again.
  SmoothValue = SmoothValue + (Value - SmoothValue) * eng::clamp01(dt * speedArrow) + noize;
  noize = 0;
  if (auto* a = Arrow.get()) a->set_local_rotation(angleOf(SmoothValue));
}

void Arrow_indicator::StartShake() {
  eng::log_info("shake {}", game_object().name());
  // Stopping first keeps a repeated start from running two sets of routines.
  stop_all_routines();
  curValue = Value;
  if (ShakeEnable) start_routine(shake());
  start_routine(jitter());
}

void Arrow_indicator::StopShake() { stop_all_routines(); }

eng::Routine Arrow_indicator::jitter() {
  for (;;) {
    noize = eng::Random::Range(NoizePercent.x, NoizePercent.y);
    co_await eng::wait_seconds(eng::Random::Range(timerNoize.x, timerNoize.y));
  }
}

eng::Routine Arrow_indicator::shake() {
  for (;;) {
    co_await eng::wait_seconds(TimerShake);
    Value = Value == 0 ? MaxValue : curValue;
  }
}

}  // namespace rh
