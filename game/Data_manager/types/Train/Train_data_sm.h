#pragma once
// One locomotive the player can own: design data, per-level tuning of its six parts, weight
// limits, and the player's progress on it (part levels, ownership, paint).
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/saved_text.h"
#include "game/Data_manager/types/Train/Detail_type.h"
#include "game/Data_manager/types/Train/Engine_data_sm.h"
#include "game/Data_manager/types/Train/Filter_data_sm.h"
#include "game/Data_manager/types/Train/Fuel_data_sm.h"
#include "game/Data_manager/types/Train/Sand_data_sm.h"
#include "game/Data_manager/types/Train/Water_data_sm.h"
#include "game/Data_manager/types/Train/Weight_data_sm.h"
#include "game/Data_manager/types/Train/Wheels_data_sm.h"

namespace rh {

struct Train_data_sm {
  int32_t level = 0;       // base level, added to the part levels
  int32_t id_data = 0;     // key of Data_manager::GetTrain
  int32_t sorting_id = 0;  // order in the garage and the new-train timer
  std::string name = "ИМЯ";
  std::string description = "ОПИСАНИЕ";
  std::string level_text = "уровень";
  eng::Color level_text_color{0, 0, 0, 0};
  eng::AssetRef icon;
  eng::AssetRef trainTemplate;  // without one the locomotive is not shown in the garage
  eng::Color ColorBodyStandart{0, 0, 0, 0};
  eng::Color ColorBody{0, 0, 0, 0};
  eng::Color ColorSmokeStandart{0, 0, 0, 0};
  eng::Color ColorSmoke{0, 0, 0, 0};
  eng::AssetRef engineSound;
  eng::AssetRef BeepSound;
  int32_t wheelsLevel = 0;
  std::vector<Wheels_data_sm> wheels;
  int32_t engineLevel = 0;
  std::vector<Engine_data_sm> engine;
  int32_t filterLevel = 0;
  std::vector<Filter_data_sm> filter;
  int32_t waterLevel = 0;
  std::vector<Water_data_sm> water;
  int32_t sandLevel = 0;
  std::vector<Sand_data_sm> sand;
  int32_t fuelLevel = 0;
  std::vector<Fuel_data_sm> fuel;
  std::vector<Weight_data_sm> Weight;  // no upgrade (first) .. fully upgraded (last)
  bool isOpen = false;                 // owned by the player
  bool isDonut = false;                // store locomotive
  int32_t costTow = 100;               // gold
  int32_t costPaint = 100;
  int32_t costBuster = 100;

  RH_SAVED_FIELDS(level, id_data, sorting_id, name, description, level_text, level_text_color, icon, trainTemplate,
                  ColorBodyStandart, ColorBody, ColorSmokeStandart, ColorSmoke, engineSound, BeepSound, wheelsLevel,
                  wheels, engineLevel, engine, filterLevel, filter, waterLevel, water, sandLevel, sand, fuelLevel, fuel,
                  Weight, isOpen, isDonut, costTow, costPaint, costBuster)
  bool operator==(const Train_data_sm&) const = default;

  // Localised texts: "Train_<id_data>_name" / "_level_text", else the record's own.
  std::string getName() const;
  std::string getLevelText() const;

  // The tuning of each part's current level. A level outside the table reads the nearest
  // record (logged); an empty table gives a record with its defaults (logged).
  Engine_data_sm GetEngine() const;
  Wheels_data_sm GetWheels() const;
  Filter_data_sm GetFilter() const;
  Water_data_sm GetWater() const;
  Sand_data_sm GetSand() const;
  Fuel_data_sm GetFuel() const;

  // Weight limits between the first and the last Weight entry by the share of upgrades done.
  Weight_data_sm GetWeight() const;

  // level + the lowest of the six part levels.
  int getCurrentLevel() const;
  // A part's level; -1 for any other kind.
  int getCurrentLevel(Detail_type type) const;
  // A part's number of tuning records; -1 for any other kind.
  int getMaxLevel(Detail_type type) const;
  bool isUpgradeAvaible(Detail_type type) const;
  bool isUpgradeAvaible() const;
  // Raises the part level by one when a next level exists.
  bool detail_upgrade(Detail_type type);

  // The garage bar value 0..1 of a part at `level` (-1: the current level), clamped to the
  // table; -1 for any other kind.
  float getSliderValue(Detail_type type, int level) const;
  float getSliderValueAddLevel(Detail_type type, int addLevel) const;

  // Load merge from the saved record at the same list position.
  void setParams(const Train_data_sm& saved);

 private:
  int* level_field(Detail_type type);
  const int* level_field(Detail_type type) const { return const_cast<Train_data_sm*>(this)->level_field(type); }
  int record_count(Detail_type type) const;
};

}  // namespace rh
