/*
 * Prices repairs and upgrades of locomotive parts and works out station progress per car. The
 * per-part methods add the train's level to the part's level and hand the sum to price(), which
 * picks a factor from one of the two level tables. The methods taking a Detail_type choose among
 * them, and the repair one also applies the store locomotive's share. calc() must have filled the
 * factor tables, or they must come from saved data, before prices mean anything.
 */
#include "game/Data_manager/types/TableVar_data_sm.h"

#include <cmath>

#include "engine/core/log.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Data_manager/types/Record_math.h"
#include "game/Data_manager/types/Train/Train_data_sm.h"

namespace rh {

// The reference points into the Data_manager instance while there is one, so fetch it again for
// each use instead of keeping it.
const TableVar_data_sm& current_table() {
  static const TableVar_data_sm defaults;
  return Data_manager::Instance ? Data_manager::Instance->Table : defaults;
}

// Base 100 with factors {1, 1.5, 2.25} costs 150 at overall level 1. Level 7 is logged and priced
// with the last factor, 225. An empty table gives 0, which a caller cannot tell from a free part.
int TableVar_data_sm::price(float base, const std::vector<float>& table, int64_t overall_level,
                            const char* what) const {
  if (table.empty()) {
    eng::log_error("Table: таблица коэффициентов пуста ({})", what);
    return 0;
  }
  if (!in_range(overall_level, table.size()))
    eng::log_warning("Table: уровень {} вне таблицы коэффициентов ({}, {} записей)", overall_level, what, table.size());
  float product = base * table[clamp_index(overall_level, table.size())];
  // ceil_to_int would turn an infinite product into the largest int32_t, so it is caught here and
  // priced at 0.
  if (!std::isfinite(product)) {
    eng::log_error("Table: цена {} не число ({})", what, product);
    return 0;
  }
  return ceil_to_int(product);
}

// Train level 3 with engine level 2 reads factor 5. Widening before the addition keeps corrupt
// levels from overflowing the sum.
int TableVar_data_sm::getCostsRepairEngine(const Train_data_sm& t) const {
  return price(EngineRepair, repairTrainKlevel, int64_t(t.level) + t.engineLevel, "engine repair");
}
int TableVar_data_sm::getCostsRepairWheels(const Train_data_sm& t) const {
  return price(WheelsRepair, repairTrainKlevel, int64_t(t.level) + t.wheelsLevel, "wheels repair");
}
int TableVar_data_sm::getCostsRepairFilter(const Train_data_sm& t) const {
  return price(FilterRepair, repairTrainKlevel, int64_t(t.level) + t.filterLevel, "filter repair");
}
int TableVar_data_sm::getCostsRepairWater(const Train_data_sm& t) const {
  return price(WaterRepair, repairTrainKlevel, int64_t(t.level) + t.waterLevel, "water repair");
}
int TableVar_data_sm::getCostsRepairSand(const Train_data_sm& t) const {
  return price(SandRepair, repairTrainKlevel, int64_t(t.level) + t.sandLevel, "sand repair");
}
int TableVar_data_sm::getCostsRepairFuel(const Train_data_sm& t) const {
  return price(FuelRepair, repairTrainKlevel, int64_t(t.level) + t.fuelLevel, "fuel repair");
}

int TableVar_data_sm::getCostRepair(Detail_type type, const Train_data_sm& t) const {
  int cost = 0;
  switch (type) {
    case Detail_type::engine:
      cost = getCostsRepairEngine(t);
      break;
    case Detail_type::wheels:
      cost = getCostsRepairWheels(t);
      break;
    case Detail_type::filter:
      cost = getCostsRepairFilter(t);
      break;
    case Detail_type::water:
      cost = getCostsRepairWater(t);
      break;
    case Detail_type::sand:
      cost = getCostsRepairSand(t);
      break;
    case Detail_type::fuel:
      cost = getCostsRepairFuel(t);
      break;
    default:
      return 0;
  }
  // The share is taken from the already rounded price and rounded up again: 151 at a share of 0.5
  // is 75.5, so 76.
  if (t.isDonut) {
    float share = percentRepairDonuts * float(cost);
    return std::isfinite(share) ? ceil_to_int(share) : 0;
  }
  return cost;
}

// The factor is that of the level before the upgrade, so read the price before detail_upgrade
// raises the level.
int TableVar_data_sm::getCostsUpgradeEngine(const Train_data_sm& t) const {
  return price(EngineUpgrade, upgradeTrainKlevel, int64_t(t.level) + t.engineLevel, "engine upgrade");
}
int TableVar_data_sm::getCostsUpgradeWheels(const Train_data_sm& t) const {
  return price(WheelsUpgrade, upgradeTrainKlevel, int64_t(t.level) + t.wheelsLevel, "wheels upgrade");
}
int TableVar_data_sm::getCostsUpgradeFilter(const Train_data_sm& t) const {
  return price(FilterUpgrade, upgradeTrainKlevel, int64_t(t.level) + t.filterLevel, "filter upgrade");
}
int TableVar_data_sm::getCostsUpgradeWater(const Train_data_sm& t) const {
  return price(WaterUpgrade, upgradeTrainKlevel, int64_t(t.level) + t.waterLevel, "water upgrade");
}
int TableVar_data_sm::getCostsUpgradeSand(const Train_data_sm& t) const {
  return price(SandUpgrade, upgradeTrainKlevel, int64_t(t.level) + t.sandLevel, "sand upgrade");
}
int TableVar_data_sm::getCostsUpgradeFuel(const Train_data_sm& t) const {
  return price(FuelUpgrade, upgradeTrainKlevel, int64_t(t.level) + t.fuelLevel, "fuel upgrade");
}

// A price comes back even for a part at its last level; Train_data_sm::isUpgradeAvaible tells
// whether there is a next one.
int TableVar_data_sm::getCostsUpgrade(Detail_type type, const Train_data_sm& t) const {
  switch (type) {
    case Detail_type::engine:
      return getCostsUpgradeEngine(t);
    case Detail_type::wheels:
      return getCostsUpgradeWheels(t);
    case Detail_type::filter:
      return getCostsUpgradeFilter(t);
    case Detail_type::water:
      return getCostsUpgradeWater(t);
    case Detail_type::sand:
      return getCostsUpgradeSand(t);
    case Detail_type::fuel:
      return getCostsUpgradeFuel(t);
  }
  return 0;
}

// A saturating curve in the level, rippled by a cosine in radians. With k1 = 10, k2 = 5, k3 = 0
// and k4 = 0, level 15 gives 10 x 15 / 20 = 7.5, which rounds to the even 8; with the default 5
// per car the result is 13.
float TableVar_data_sm::calcRepairStantion(int level) const {
  float L = float(level);
  float a = k1 * L / (k2 + L) * (k3 * std::cos(100.0f * std::pow(L, k4)) + 1.0f);
  if (!std::isfinite(a)) {
    // The table's defaults (k2 = 0 at level 0) give 0 / 0: no bonus rather than a NaN.
    eng::log_warning("Table: прогресс станции для уровня {} не число; берём 0", level);
    a = 0;
  }
  float whole = float(to_int_clamped(round_half_even(a)));
  float result = StantionProgressForOneCar + whole;
  return std::isfinite(result) ? result : 0.0f;
}

// Table sizes are not changed, so both must already have their final length. An exponent of 2
// makes entry 3 equal 9. Starting at 0 would write 0 there for a positive exponent and make
// overall level 0 free.
void TableVar_data_sm::calc() {
  for (size_t i = 1; i < repairTrainKlevel.size(); ++i) repairTrainKlevel[i] = std::pow(float(i), kRepairK1);
  for (size_t i = 1; i < upgradeTrainKlevel.size(); ++i) upgradeTrainKlevel[i] = std::pow(float(i), kUpgradeK1);
}

}  // namespace rh
