#pragma once
// Kinds of crew member and of crew perk.
#include <cstdint>

namespace rh {

enum class Crew_type : int32_t { Driver = 0, Mechanic = 1 };

enum class Perk_Type : int32_t {
  Afterburner = 0,
  AntiOverheat = 1,
  Overspeed = 2,
  DegressHeatEngine = 3,
  MoreFriction = 4,
  ReplaceFilter = 5,
  ReplaceWheel = 6,
  ReplaceEngine = 7,
  RepairTrain = 8,
  WaterSandFulling = 9,
};

// "driver" / "mechanic" (analytics event names and log lines); "" for any other value.
inline const char* crew_type_lower(Crew_type t) {
  switch (t) {
    case Crew_type::Driver:
      return "driver";
    case Crew_type::Mechanic:
      return "mechanic";
  }
  return "";
}

}  // namespace rh
