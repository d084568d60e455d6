#pragma once
// The economy and progress table: cargo masses, reward prices, progress caps, crew factors and
// the repair and upgrade prices of train parts by level.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/saved_text.h"
#include "game/Data_manager/types/Train/Detail_type.h"

namespace rh {

struct Train_data_sm;

struct TableVar_data_sm {
  float MaxWeightCargoInOneCar = 2;  // cargo mass of one full car (share 1)
  float WeightOneCar = 2;            // mass of an empty car
  float CargoCostSilver = 100;       // silver per full car per unit of distance (commerce)
  float AddMissionCostK = 2;         // add-on mission silver multiplier
  float CargoCostGold = 8;
  float CargoCostRep = 4;           // reputation per full car (non-commerce)
  int32_t CountBlueprintForKM = 2;  // distance units per blueprint (non-commerce)
  eng::Vec2 minMaxRegionalSilver{1, 1.2f};
  eng::Vec2 minMaxRegionalGold{1, 1.2f};
  eng::Vec2 minMaxRegionalReputation{1, 1.5f};
  eng::Vec2 minMaxKReputation{1, 1.5f};  // employer reward factor over reputation 0..1000
  float StantionProgressForOneCar = 5;
  float k1 = 0, k2 = 0, k3 = 0, k4 = 0;
  float kRepair = 0;
  float kRepairK1 = 0;  // exponent of repairTrainKlevel (calc)
  float kRepairK2 = 0;
  std::vector<float> repairTrainKlevel;  // repair factor by overall level
  float kUpgrade = 0;
  float kUpgradeK1 = 0;  // exponent of upgradeTrainKlevel (calc)
  float kUpgradeK2 = 0;
  std::vector<float> upgradeTrainKlevel;  // upgrade factor by overall level
  float EngineRepair = 0, WheelsRepair = 0, FilterRepair = 0, SandRepair = 0, WaterRepair = 0, FuelRepair = 0;
  float percentRepairDonuts = 0.5f;  // share of the repair price for a store locomotive
  float EngineUpgrade = 0, WheelsUpgrade = 0, FilterUpgrade = 0, SandUpgrade = 0, WaterUpgrade = 0, FuelUpgrade = 0;
  float maxStantionProgress = 0;
  float maxRegionProgress = 0;
  float maxReputation = 0;
  float kProgressDriver = 0;    // driver progress per route station
  float kProgressMechanic = 0;  // mechanic progress per route station

  RH_SAVED_FIELDS(MaxWeightCargoInOneCar, WeightOneCar, CargoCostSilver, AddMissionCostK, CargoCostGold, CargoCostRep,
                  CountBlueprintForKM, minMaxRegionalSilver, minMaxRegionalGold, minMaxRegionalReputation,
                  minMaxKReputation, StantionProgressForOneCar, k1, k2, k3, k4, kRepair, kRepairK1, kRepairK2,
                  repairTrainKlevel, kUpgrade, kUpgradeK1, kUpgradeK2, upgradeTrainKlevel, EngineRepair, WheelsRepair,
                  FilterRepair, SandRepair, WaterRepair, FuelRepair, percentRepairDonuts, EngineUpgrade, WheelsUpgrade,
                  FilterUpgrade, SandUpgrade, WaterUpgrade, FuelUpgrade, maxStantionProgress, maxRegionProgress,
                  maxReputation, kProgressDriver, kProgressMechanic)
  bool operator==(const TableVar_data_sm&) const = default;

  // Repair prices in whole silver: ceil(base x repairTrainKlevel[train level + part level]).
  int getCostsRepairEngine(const Train_data_sm& train) const;
  int getCostsRepairWheels(const Train_data_sm& train) const;
  int getCostsRepairFilter(const Train_data_sm& train) const;
  int getCostsRepairWater(const Train_data_sm& train) const;
  int getCostsRepairSand(const Train_data_sm& train) const;
  int getCostsRepairFuel(const Train_data_sm& train) const;
  // The price of a kind (0 for any other); a store locomotive pays ceil(percentRepairDonuts x it).
  int getCostRepair(Detail_type type, const Train_data_sm& train) const;

  // Price of going from the current level to the next.
  int getCostsUpgradeEngine(const Train_data_sm& train) const;
  int getCostsUpgradeWheels(const Train_data_sm& train) const;
  int getCostsUpgradeFilter(const Train_data_sm& train) const;
  int getCostsUpgradeWater(const Train_data_sm& train) const;
  int getCostsUpgradeSand(const Train_data_sm& train) const;
  int getCostsUpgradeFuel(const Train_data_sm& train) const;
  int getCostsUpgrade(Detail_type type, const Train_data_sm& train) const;

  // Station progress one car of a non-commerce mission brings at an overall level.
  float calcRepairStantion(int level) const;

  // Design-time: fills both level factor tables from their exponents (entry 0 kept).
  void calc();

 private:
  int price(float base, const std::vector<float>& table, int64_t overall_level, const char* what) const;
};

// The table in force: Data_manager::Instance's, or a table with its defaults while there is no
// game state.
const TableVar_data_sm& current_table();

}  // namespace rh
