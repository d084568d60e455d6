#pragma once
// The content check's drive (railhaul-content-check --drive, and tests_content): every
// locomotive of the pack on the rig, at its first and its top level, with no cars, its normal
// load and its maximum load of full cars, checked against what docs/content.md claims:
//   top speed   full throttle on the flat reaches MaxSpeedKMH within 5 % (every load)
//   climbing    at the maximum load, from the flat, the train gets over the 3° climb
//   heat        after a minute at full throttle the engine's temperature is the filter's
//               balance (ambient + 200 / temperaturePerSec approached with its time constant)
//               within 2 °C
//   tank time   the fuel tank lasts at least 400 s at full throttle
//   braking     from top speed with the normal load and the cars braked, the train stops within
//               150 m
//   wheel pool  a pool of 100 lasts 12 to 25 s of full slide of one wheel
// Each run builds the rig in a world of its own; the results are a table for the designers.
#include <filesystem>
#include <string>
#include <vector>

#include "game/content/ContentCheck.h"

namespace rh {

struct Drive_result {
  std::string locomotive;
  int level = 0;
  int cars = 0;
  float topKMH = 0, wantKMH = 0;
  bool climbed = true;   // maximum load only
  float brakeMetres = 0; // normal load only
  float T60 = 0, wantT60 = 0;
  float fuelSeconds = 0;
  float poolSeconds = 0;
  float wheelsAfter = 100;  // wheel health after the minute at full throttle
};

// Drives the pack below `root` (data/); appends a problem for every claim that fails.
std::vector<Drive_result> drive_check(const std::filesystem::path& root, std::vector<ContentProblem>& problems);
// The results as a table.
std::string drive_summary(const std::vector<Drive_result>& results);

}  // namespace rh
