#pragma once
// One delivery mission: made by the mission generator, carried by the hand-off record.
#include <string>
#include <vector>

#include "engine/core/saved_text.h"

namespace rh {

struct Mission_data_sm {
  std::string name = "ИМЯ";
  std::string description = "ОПИСАНИЕ";
  bool active = false;    // on offer
  int32_t employer = -1;  // -1: none (an empty add-on mission)
  float min_reputation = 0;
  int32_t start = -1;  // start station id
  int32_t finish = 0;  // finish station id
  int32_t region = 0;
  std::vector<eng::AssetRef> path;  // map stations from start to finish
  int32_t StantionToStart = 0;
  float progress_stantion = 0;
  float progress_stantion2 = 0;
  float progress_region_start = 0;
  float progress_region_finish = 0;
  float reward_reputation = 0;
  float reward_softmoney = 0;
  float reward_hardmoney = 0;
  int32_t reward_blueprint = 0;
  std::vector<int32_t> missions_open;
  std::vector<std::string> messages;
  int32_t id_cargo = 0;
  float percent_cargo = 0;  // cargo as a share of full cars
  bool isLoaded = false;
  bool comerce = false;
  bool inRegion = false;
  bool isFire = false;
  bool isLock = true;
  int32_t CountStantionInRegion1 = 0;
  int32_t CountStantionInRegion2 = 0;

  RH_SAVED_FIELDS(name, description, active, employer, min_reputation, start, finish, region, path, StantionToStart,
                  progress_stantion, progress_stantion2, progress_region_start, progress_region_finish,
                  reward_reputation, reward_softmoney, reward_hardmoney, reward_blueprint, missions_open, messages,
                  id_cargo, percent_cargo, isLoaded, comerce, inRegion, isFire, isLock, CountStantionInRegion1,
                  CountStantionInRegion2)
  bool operator==(const Mission_data_sm&) const = default;

  // Fewer route stations first; equal counts compare equal.
  int CompareTo(const Mission_data_sm& other) const {
    if (path.size() < other.path.size()) return -1;
    if (path.size() > other.path.size()) return 1;
    return 0;
  }
};

}  // namespace rh
