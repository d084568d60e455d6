/*
 * Follows the locomotive along the speed zones and derives the panel's texts and signs from its
 * position and speed. `Init` stores zones and train and sets `isInit`, without which `update`
 * returns at once. `update` then refreshes the distance, samples the statistics, and either picks
 * a sign inside the zone or moves `current_zone`. The helpers index `zones` with `current_zone`
 * without checking its range, so it is clamped before they run.
 */
#include "game/gameplay/UI/SpeedLimiter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/UI/Train_cab.h"

namespace rh {

SpeedLimiter* SpeedLimiter::Instance = nullptr;

std::string SpeedLimiter::rounded(float v) {
  // NaN and infinity have no integer value, and converting them to `long long` below would be
  // undefined.
  if (!std::isfinite(v)) return "0";
  const double r = std::nearbyint(static_cast<double>(v));  // the default mode: half to even
  return std::to_string(static_cast<long long>(r == 0 ? 0.0 : r));
}

void SpeedLimiter::awake() {
  if (!Instance) Instance = this;
}

void SpeedLimiter::on_destroy() {
  // Only the registered instance clears the pointer, so destroying a second limiter leaves the
  // first one reachable.
  if (Instance == this) Instance = nullptr;
}

void SpeedLimiter::Init(const std::vector<speed_zone>* zoneList, Cab_train* train) {
  if (!Instance) Instance = this;
  if (zoneList && !zoneList->empty()) zones = *zoneList;
  if (train) Train = Cab_ref(train);
  Cab_train* t = Train.get();
  if (!t || zones.empty()) {
    eng::log_error("SpeedLimiter: поезд или зоны нулевые");
    return;
  }
  // The new list may be shorter than the old one: index 5 with three zones becomes 2.
  current_zone = std::clamp(current_zone, 0, static_cast<int>(zones.size()) - 1);
  isInit = true;
  updateTargetSpeed();
  if (t->carCount() > 0) {
    if (auto* p = panel.get()) p->set_active(true);
  } else {
    if (auto* p = panel.get()) p->set_active(false);
    isInit = false;
  }
}

void SpeedLimiter::Init(const std::vector<speed_zone>* zoneList, Train_controller* train) {
  Init(zoneList, train ? static_cast<Cab_train*>(Train_cab::of(*train)) : nullptr);
}

bool SpeedLimiter::shown(const eng::Handle<eng::GameObject>& o) const {
  auto* g = o.get();
  return g && g->active_self();
}

void SpeedLimiter::setFlag(flag f) { setFlag(static_cast<int>(f)); }

void SpeedLimiter::setFlag(int f) {
  if (f < 0 || f > 2) return;
  if (auto* o = upSpeed.get()) o->set_active(f == 0);
  if (auto* o = okSpeed.get()) o->set_active(f == 1);
  if (auto* o = downSpeed.get()) o->set_active(f == 2);
}

void SpeedLimiter::updateTargetSpeed() {
  if (zones.empty()) return;
  const auto& z = zones;
  if (auto* t = TargetSpeed.get()) t->text = rounded(z[current_zone].speed);
  // In the last zone `NextSpeed` is left alone here; `distNextLimitZone` copies the current limit
  // into it.
  if (current_zone + 1 < static_cast<int>(z.size()))
    if (auto* t = NextSpeed.get()) t->text = rounded(z[current_zone + 1].speed);
}

void SpeedLimiter::distNextLimitZone(float x) {
  auto* text = distNextSpeed.get();
  if (!text) return;
  const auto& z = zones;
  if (current_zone + 1 < static_cast<int>(z.size())) {
    dist = z[current_zone + 1].start - x;
    if (std::fabs(dist - LastDist) > 1) {
      text->text = rounded(dist) + "m";
      LastDist = dist;
    }
  } else {
    // With no zone ahead, the distance runs to 500 units past the last end: end 2000 and x 1900
    // show "600m".
    dist = z[current_zone].end + 500 - x;
    text->text = rounded(dist) + "m";
    if (auto* n = NextSpeed.get())
      if (auto* cur = TargetSpeed.get()) n->text = cur->text;
  }
}

void SpeedLimiter::statistic_update(float x, float v) {
  // `lastPos` advances only with a sample, so driving back adds none. After a sample at 10.5 the
  // next needs x above 20.5.
  if (x > lastPos + distStatistic) {
    lastPos = x;
    statTrain.push_back({x, v});
    statRecomendation.push_back({x, zones[current_zone].speed});
  }
}

void SpeedLimiter::update() {
  if (!isInit || zones.empty()) return;
  Cab_train* t = Train.get();
  if (!t) return;
  auto& z = zones;
  const int last = static_cast<int>(z.size()) - 1;
  current_zone = std::clamp(current_zone, 0, last);
  const float x = t->bodyPositionX();
  const float v = t->CurrentSpeedKMH();

  distNextLimitZone(x);
  statistic_update(x, v);

  const speed_zone& Z = z[current_zone];
  if (Z.start < x && x < Z.end) {
    // With a limit of 60 and a tolerance of 5, a speed of 66 lights `down`. At 62 it stays lit,
    // and only below 60 does `norm` replace it.
    if (v - deltaActiovation > Z.speed) {
      setFlag(flag::down);
    } else if (v + deltaActiovation < Z.speed) {
      setFlag(flag::up);
    } else {
      if (shown(downSpeed) && v < Z.speed) setFlag(flag::norm);
      if (shown(upSpeed) && v > Z.speed) setFlag(flag::norm);
    }
    return;
  }
  if (Z.start > x) {
    current_zone = std::max(current_zone - 1, 0);
    // A previous zone that ends before x means the train is in a gap between zones, so the step is
    // undone. The forward branch does the same with the next zone's start.
    if (z[current_zone].end < x) current_zone += 1;
  } else if (x > Z.end) {
    current_zone = std::min(current_zone + 1, last);
    if (x < z[current_zone].start) current_zone -= 1;
  } else {
    return;
  }
  current_zone = std::clamp(current_zone, 0, last);
  updateTargetSpeed();
}

}  // namespace rh
