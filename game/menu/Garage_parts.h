#pragma once
// The part repairs the garage performs on the player's saved part state. One place, so that the
// garage and the station menu call the same operations.
#include "game/gameplay/Train/Details/Engine.h"
#include "game/gameplay/Train/Details/Filter.h"
#include "game/gameplay/Train/Details/Wheels.h"

namespace rh::garage_parts {

// Health back to its maximum.
inline void repair(Engine& e) { e.heals = e.Maxheals; }
// 3 % over its maximum.
inline void repair(Filter& f) { f.Heals = f.maxHeals * 1.03f; }
// Every wheel whole; a pooled wear starts a fresh pool.
inline void repair(Wheels& w) {
  for (auto& wheel : w.wheels) wheel.heals = 100;
  if (w.DamagAllWheel) {
    w.AllHeals = 100;
    w.AllHealsCount = w.wheels.empty() ? 0 : int32_t(w.wheels.size()) - 1;
  }
}
// Mean wheel health 0..100 (100 for a locomotive without saved wheels).
inline float heals(const Wheels& w) {
  if (w.wheels.empty()) return 100;
  float sum = 0;
  for (const auto& wheel : w.wheels) sum += wheel.heals;
  return sum / float(w.wheels.size());
}

}  // namespace rh::garage_parts
