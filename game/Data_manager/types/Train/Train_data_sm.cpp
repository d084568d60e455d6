/*
 * Turns a locomotive's part levels into tuning records, weight limits, upgrade steps and garage
 * slider values. level_field and record_count map a part to its level and to the length of its
 * table, and the other level methods build on them. Reads clamp a level into its table, so a
 * damaged save still yields a usable record. An upgrade only raises the stored level; the new
 * tuning reaches a live part once the matching getter's record is applied with SwitchData.
 */
#include "game/Data_manager/types/Train/Train_data_sm.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/localization/localization.h"
#include "game/Data_manager/types/Record_math.h"
#include "game/Utils.h"

namespace rh {

namespace {

// The record of `level` in `table`, clamped; a default record for an empty table.
template <class R>
R record_at(const std::vector<R>& table, int level, int train_id, const char* part) {
  // Level 7 in a table of 5 records logs a warning and gives record 4; a negative level gives
  // record 0.
  if (table.empty()) {
    eng::log_error("Train {}: нет записей настройки детали {}", train_id, part);
    return R{};
  }
  if (!in_range(level, table.size()))
    eng::log_warning("Train {}: уровень {} детали {} вне таблицы ({} записей)", train_id, level, part, table.size());
  return table[clamp_index(level, table.size())];
}

const char* part_name(Detail_type t) {
  switch (t) {
    case Detail_type::engine:
      return "engine";
    case Detail_type::wheels:
      return "wheels";
    case Detail_type::filter:
      return "filter";
    case Detail_type::water:
      return "water";
    case Detail_type::sand:
      return "sand";
    case Detail_type::fuel:
      return "fuel";
  }
  return "?";
}

// The weight, lowest-level and upgrade checks loop over this list, so a new part must be added
// here as well as in the switches.
constexpr Detail_type kAllParts[] = {Detail_type::engine, Detail_type::wheels, Detail_type::filter,
                                     Detail_type::water,  Detail_type::sand,   Detail_type::fuel};

}  // namespace

std::string Train_data_sm::getName() const {
  return eng::localization().text_or(fmt::format("Train_{}_name", id_data), name);
}

std::string Train_data_sm::getLevelText() const {
  return eng::localization().text_or(fmt::format("Train_{}_level_text", id_data), level_text);
}

// These getters return copies, so changing a result leaves the design table as it was.
Engine_data_sm Train_data_sm::GetEngine() const { return record_at(engine, engineLevel, id_data, "engine"); }
Wheels_data_sm Train_data_sm::GetWheels() const { return record_at(wheels, wheelsLevel, id_data, "wheels"); }
Filter_data_sm Train_data_sm::GetFilter() const { return record_at(filter, filterLevel, id_data, "filter"); }
Water_data_sm Train_data_sm::GetWater() const { return record_at(water, waterLevel, id_data, "water"); }
Sand_data_sm Train_data_sm::GetSand() const { return record_at(sand, sandLevel, id_data, "sand"); }
Fuel_data_sm Train_data_sm::GetFuel() const { return record_at(fuel, fuelLevel, id_data, "fuel"); }

// Null for a value outside the enum. Loops over kAllParts may dereference the result unchecked;
// methods taking a type from the caller must test it first.
int* Train_data_sm::level_field(Detail_type type) {
  switch (type) {
    case Detail_type::engine:
      return &engineLevel;
    case Detail_type::wheels:
      return &wheelsLevel;
    case Detail_type::filter:
      return &filterLevel;
    case Detail_type::water:
      return &waterLevel;
    case Detail_type::sand:
      return &sandLevel;
    case Detail_type::fuel:
      return &fuelLevel;
  }
  return nullptr;
}

// An empty table gives 0, an unknown part -1.
int Train_data_sm::record_count(Detail_type type) const {
  switch (type) {
    case Detail_type::engine:
      return int(engine.size());
    case Detail_type::wheels:
      return int(wheels.size());
    case Detail_type::filter:
      return int(filter.size());
    case Detail_type::water:
      return int(water.size());
    case Detail_type::sand:
      return int(sand.size());
    case Detail_type::fuel:
      return int(fuel.size());
  }
  return -1;
}

// Blends between the first and last weight entries by upgrade share; entries between them are not
// read. Six parts of 5 records with levels adding up to 12 give 12 / 30 = 0.4, so normal weights
// of 100 and 200 yield 140.
Weight_data_sm Train_data_sm::GetWeight() const {
  Weight_data_sm out;
  out.level = 0;
  if (Weight.empty()) {
    eng::log_error("Train {}: нет записей веса", id_data);
    return out;
  }
  int64_t levels = 0, counts = 0;
  for (Detail_type t : kAllParts) {
    levels += *level_field(t);
    counts += record_count(t);
  }
  float share = counts == 0 ? 0.0f : float(levels) / float(counts);
  const Weight_data_sm& first = Weight.front();
  const Weight_data_sm& last = Weight.back();
  // remap clamps the share, so a corrupt level cannot push the limits past the last entry.
  out.normal_weight = Utils::remap(0, 1, first.normal_weight, last.normal_weight, share);
  out.max_weight = Utils::remap(0, 1, first.max_weight, last.max_weight, share);
  out.min_k_all_friction = Utils::remap(0, 1, first.min_k_all_friction, last.min_k_all_friction, share);
  return out;
}

// The least upgraded part decides: train level 3 with part levels 2, 1, 4, 1, 2 and 3 gives 4.
int Train_data_sm::getCurrentLevel() const {
  int lowest = engineLevel;
  for (Detail_type t : kAllParts) lowest = std::min(lowest, *level_field(t));
  return level + lowest;
}

int Train_data_sm::getCurrentLevel(Detail_type type) const {
  const int* f = level_field(type);
  return f ? *f : -1;
}

// This is the number of records, one more than the highest level index: 5 records hold levels 0 to
// 4.
int Train_data_sm::getMaxLevel(Detail_type type) const { return record_count(type); }

bool Train_data_sm::isUpgradeAvaible(Detail_type type) const {
  const int* f = level_field(type);
  // With 5 records, level 3 can still rise and level 4 cannot. The sum is 64-bit so that a corrupt
  // maximum level does not overflow.
  return f && int64_t(*f) + 1 < record_count(type);
}

bool Train_data_sm::isUpgradeAvaible() const {
  for (Detail_type t : kAllParts)
    if (isUpgradeAvaible(t)) return true;
  return false;
}

// Takes no money: the caller pays the price from TableVar_data_sm. False means the level is
// unchanged.
bool Train_data_sm::detail_upgrade(Detail_type type) {
  if (!isUpgradeAvaible(type)) return false;
  int* f = level_field(type);
  *f = std::max(*f + 1, 0);  // a corrupt negative level climbs back into the table
  return true;
}

// Slider position from 0 to 1, where lvl -1 stands for the current level. An unknown part gives -1
// and an empty table 0. The range tops are fixed below, so an AccelerateForce of 10 out of 25
// shows as 0.4, and tuning beyond a top shows as a full bar.
float Train_data_sm::getSliderValue(Detail_type type, int lvl) const {
  const int* f = level_field(type);
  if (!f) return -1;
  if (lvl == -1) lvl = *f;
  int count = record_count(type);
  if (count <= 0) {
    eng::log_error("Train {}: нет записей настройки детали {}", id_data, part_name(type));
    return 0;
  }
  size_t i = clamp_index(lvl, size_t(count));
  switch (type) {
    case Detail_type::engine:
      return Utils::remap(0, 25, 0, 1, engine[i].AccelerateForce);
    case Detail_type::wheels:
      return Utils::remap(0, 0.12f, 0, 1, wheels[i].FrictionBreak);
    case Detail_type::filter:
      return Utils::remap(0, 3, 0, 1, filter[i].temperaturePerSec);
    case Detail_type::water:
      return Utils::remap(0, 2200, 0, 1, water[i].volume);
    case Detail_type::sand:
      return Utils::remap(0, 2000, 0, 1, sand[i].volume);
    case Detail_type::fuel:
      return Utils::remap(0, 1500, 0, 1, fuel[i].volume);
  }
  return -1;
}

float Train_data_sm::getSliderValueAddLevel(Detail_type type, int addLevel) const {
  const int* f = level_field(type);
  if (!f) return -1;
  int64_t target = int64_t(*f) + addLevel;
  // Clamp before handing on: -1 would mean "the current level" there.
  int count = std::max(record_count(type), 1);
  // A part at level 0 with addLevel -1 stays at 0, and one at the last level with +1 stays there.
  // Counting at least one record keeps the upper bound from falling below the lower, which
  // std::clamp requires.
  target = std::clamp<int64_t>(target, 0, count - 1);
  return getSliderValue(type, int(target));
}

// Load merge: levels, ownership and colours come from the save, while names and tuning tables stay
// as designed. Levels are copied unchecked because the readers clamp them.
void Train_data_sm::setParams(const Train_data_sm& saved) {
  engineLevel = saved.engineLevel;
  fuelLevel = saved.fuelLevel;
  sandLevel = saved.sandLevel;
  waterLevel = saved.waterLevel;
  filterLevel = saved.filterLevel;
  wheelsLevel = saved.wheelsLevel;
  isOpen = saved.isOpen;
  // A saved colour is accepted only when its alpha equals the standard one exactly: with a
  // standard alpha of 1, a saved alpha of 0 brings back the standard colour.
  ColorBody = saved.ColorBody.a == ColorBodyStandart.a ? saved.ColorBody : ColorBodyStandart;
  ColorSmoke = saved.ColorSmoke.a == ColorSmokeStandart.a ? saved.ColorSmoke : ColorSmokeStandart;
}

}  // namespace rh
