#pragma once
// The engine's cooling filter: live and saved state. Each frame it cools the engine toward the
// region's temperature and wears while the train moves; a worn-out filter no longer cools.
#include "engine/core/saved_text.h"
#include "game/gameplay/Train/Details/Run_only.h"

namespace rh {

class Train_controller;
class Engine;

class Filter {
 public:
  float maxHeals = 100;
  float Heals = 100;               // 0 or less: worn out, no longer cools
  float temperaturePerSec = 0.5f;  // cooling, degrees per second (tuning)
  float damagePerSec = 1;          // wear per second while moving (tuning)
  float TempWather = 0;            // ambient temperature of the region

  RH_SAVED_FIELDS(maxHeals, Heals, temperaturePerSec, damagePerSec, TempWather)
  bool operator==(const Filter&) const = default;

  // --- run time only ---
  bool ChanseRepairAvaible = true;  // the ReplaceFilter perk may still be tried
  Run_only<Train_controller*> Train;

  void Init(Train_controller* train);
  void cooling(Engine& engine, float dt);
  // 3 % above full, and the replacement perk may be tried again.
  void repair();
  void setParams(const Filter& other, bool without_maxheals);
};

}  // namespace rh
