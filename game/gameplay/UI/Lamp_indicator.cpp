/*
 * Turns a value into a percentage, ignores small changes and shows the rest as a lamp picture, at
 * once or after one timed blink. setValue picks the case, startBlink lets one blink run at a time,
 * and SwitchSprite sets the picture and may raise the signal. The routines report back through
 * isBlink and pause.
 */
#include "game/gameplay/UI/Lamp_indicator.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "game/Utils.h"

namespace rh {

void Lamp_indicator::Init(float max, Cab_train* train, float value) {
  maxValue = max;
  Train = Cab_ref(train);
  stop_all_routines();
  // A stopped routine never reaches the line that clears its flag, so both flags are cleared by
  // hand.
  isBlink = false;
  pause = false;
  setValue(value);
}

void Lamp_indicator::setValue(float v) {
  currentValue = v;
  const float p = Utils::remap(minValue, maxValue, 0, 100, v);
  // With isMore, 75 of 0..100 gives p = 75 and q = 25, below x = 30: alarm.
  const float q = isMore ? 100 - p : p;
  if (std::fabs(q - CurPercent) <= UpdatePercent) return;
  CurPercent = q;
  if (q >= minMaxBlink.y) {
    SwitchSprite(Norm, false);
  } else if (q >= minMaxBlink.x) {
    startBlink(Norm);
  } else {
    startBlink(Alarm);
  }
}

void Lamp_indicator::startBlink(const std::string& end) {
  if (isBlink) {
    lastS = end;
    return;
  }
  if (game_object().active_in_hierarchy()) blinkCor_ = start_routine(blink(end));
}

void Lamp_indicator::SwitchSprite(const std::string& picture, bool soundNow) {
  if (soundNow && Sound && !pause) {
    if (auto* t = Train.get()) t->raiseLampSignal();
    if (game_object().active_in_hierarchy()) pauseCor_ = start_routine(soundPause());
  }
  if (auto* img = Lamp.get())
    if (img->sprite != picture) img->sprite = picture;
}

eng::Routine Lamp_indicator::blink(std::string end) {
  lastS = end;
  isBlink = true;
  const std::string shown = Lamp ? Lamp->sprite : std::string();
  SwitchSprite(Norm, end != shown);
  co_await eng::wait_seconds(TimeBlink / 2);
  SwitchSprite(Alarm, false);
  co_await eng::wait_seconds(TimeBlink / 2);
  SwitchSprite(Norm, false);
  co_await eng::wait_seconds(TimeBlink / 2);
  // Reads lastS, not end, so a startBlink call made meanwhile still decides the final picture.
  SwitchSprite(lastS, true);
  isBlink = false;
}

eng::Routine Lamp_indicator::soundPause() {
  pause = true;
  co_await eng::wait_real_seconds(MinimalBetweenTime);
  pause = false;
}

}  // namespace rh
