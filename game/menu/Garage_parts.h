#pragma once
// The part repairs the garage performs on the player's saved part state, through the part
// records' own operations; one place, so that the garage and the station menu call the same.
#include "game/gameplay/Train/Details/Engine.h"
#include "game/gameplay/Train/Details/Filter.h"
#include "game/gameplay/Train/Details/Wheels.h"

namespace rh::garage_parts {

inline void repair(Engine& e) { e.repair(); }
inline void repair(Filter& f) { f.repair(); }
inline void repair(Wheels& w) { w.repair(); }
// Wheel health 0..100; a saved part state without wheels is whole.
inline float heals(const Wheels& w) { return w.wheels.empty() ? 100.0f : w.getHeals(); }

}  // namespace rh::garage_parts
