/*
 * Reads the run scene's settings, checks them against the designer rules and hands out one shared
 * copy. Reading and rule checking are separate steps: get() depends only on the strict read, while
 * gameplay_settings_problems works on an object already filled and also gathers the result and
 * extras rules.
 */
#include "game/gameplay/Gameplay_settings.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "game/content/ContentCheck.h"
#include "game/content/StrictRead.h"

namespace rh {

bool read_gameplay_settings(const std::filesystem::path& path, Gameplay_settings& out,
                            std::vector<ContentProblem>& problems) {
  const std::string file = "scenes/gameplay.json";
  auto j = strict::load_json(path, file, problems);
  // The short circuit keeps j from being dereferenced when loading gave nothing; both steps add to
  // the same problem list.
  return j && strict::read_one(*j, file, out, problems);
}

std::vector<std::string> gameplay_settings_problems(const Gameplay_settings& s) {
  std::vector<std::string> out;
  auto need = [&](bool ok, const char* field, const char* message) {
    if (!ok) out.push_back(std::string(field) + ": " + message);
  };
  need(s.lever.MinAngle < 0 && s.lever.MaxAngle > 0, "lever.MinAngle", "the lever needs travel on both sides of rest");
  // The factor 0.001 is the lever's own. With Sensitive -300 a pixel is worth 0.3 degrees, so 200
  // pixels give 60, well above the 10 needed for a MinAngle of -40. Signs are dropped, so either
  // drag direction passes.
  need(std::fabs(s.lever.Sensitive) * 0.001f * 200 >= std::fabs(s.lever.MinAngle) * 0.25f, "lever.Sensitive",
       "a 200-pixel drag must move the lever a quarter of its travel at least");
  need(s.lever.KeyDegreesPerSecond > 0, "lever.KeyDegreesPerSecond", "must be above 0");
  need(s.gear.Positions.size() == 3, "gear.Positions", "three positions: reverse, neutral, forward");
  need(s.gear.DefaultTransmission >= 0 && s.gear.DefaultTransmission < 3, "gear.DefaultTransmission", "0, 1 or 2");
  need(s.gear.Sensitive > 0 && s.gear.MinDeltaToggle > 0, "gear.Sensitive", "Sensitive and MinDeltaToggle above 0");
  // Only zero is refused, because a negative arc such as the default -270 is valid.
  need(s.gauges.MaxAngle != 0, "gauges.MaxAngle", "the needle needs an arc");
  need(s.gauges.PercentUpdate >= 0 && s.gauges.PercentUpdate < 50, "gauges.PercentUpdate", "0 up to 50");
  need(s.lamps.minMaxBlink.x <= s.lamps.minMaxBlink.y, "lamps.minMaxBlink", "x (alarm) at most y (normal)");
  need(s.lamps.TimeBlink > 0 && s.lamps.MinimalBetweenTime >= 0, "lamps.TimeBlink", "above 0");
  need(s.limiter.deltaActiovation >= 0 && s.limiter.distStatistic > 0, "limiter.distStatistic", "above 0");
  need(s.camera.smoothTime > 0 && s.camera.maxSpeed > 0, "camera.smoothTime", "smoothTime and maxSpeed above 0");
  need(s.swamp.linerDragMinMax.x >= 0 && s.swamp.linerDragMinMax.y >= 0 && s.swamp.linerDragOld >= 0,
       "swamp.linerDragMinMax", "damping cannot be negative");
  float length = 0;
  for (const auto& p : s.test_line.pieces) {
    need(p.length > 0, "test_line.pieces", "every piece needs a length above 0");
    length += p.length;
  }
  need(!s.test_line.pieces.empty(), "test_line.pieces", "the line needs pieces");
  need(!s.test_line.zones.empty(), "test_line.zones", "the line needs speed zones");
  for (size_t i = 0; i < s.test_line.zones.size(); ++i) {
    const auto& z = s.test_line.zones[i];
    need(z.start < z.end && z.speed > 0, "test_line.zones", "each zone runs forward with a limit above 0");
    // The 0.001 tolerance absorbs rounding where zones meet: an end of 50.0005 before a start of
    // 50 passes, 50.01 does not. Gaps between zones are accepted.
    if (i > 0) need(s.test_line.zones[i - 1].end <= z.start + 0.001f, "test_line.zones", "zones in order along the line");
  }
  need(!s.FullCarsCargo.empty(), "FullCarsCargo", "the filled cars need one row at least");
  for (const auto& r : s.FullCarsCargo)
    need(r.pieces > 0 && r.pieces <= 12 && r.id_data_cargo >= 0 && r.id_data_car >= 0, "FullCarsCargo",
         "each row: ids from 0 and 1 to 12 pieces");
  // front() is undefined on an empty vector, hence the guard. The comparison is exact, so -999.9
  // is refused.
  if (!s.test_line.zones.empty())
    need(s.test_line.zones.front().start == -1000.0f, "test_line.zones", "the first zone starts at -1000");
  for (const auto& p : result_settings_problems(s.result)) out.push_back("result." + p);
  // Prefixes build up the full path, as in "run_extras.tow.layout: ...".
  for (const auto& p : run_extras_problems(s.run_extras)) out.push_back("run_extras." + p);
  return out;
}

const Gameplay_settings& Gameplay_settings::get() {
  // The static is initialised on the first call only, so later edits to the file are not seen
  // until the game restarts.
  static const Gameplay_settings s = [] {
    Gameplay_settings out;
    std::vector<ContentProblem> problems;
    if (!read_gameplay_settings(eng::paths::content_dir() / "scenes" / "gameplay.json", out, problems)) {
      for (const auto& p : problems) eng::log_error("Gameplay: {}", p.text());
      // The whole object is replaced, so values read before the failure cannot mix with the
      // defaults.
      out = Gameplay_settings{};
    }
    return out;
  }();
  return s;
}

}  // namespace rh
