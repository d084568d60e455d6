/*
 * Checks booster, sound, tow and crew values that are already read, adding one line for each
 * failed check instead of stopping at the first. An empty result means that all the checks passed.
 * gameplay_settings_problems calls it and puts "run_extras." in front of each line.
 */
#include "game/gameplay/Extras/Run_extras_settings.h"

#include <set>

namespace rh {

std::vector<std::string> run_extras_problems(const Run_extras_settings& s) {
  std::vector<std::string> out;
  auto need = [&](bool ok, const std::string& field, const char* message) {
    if (!ok) out.push_back(field + ": " + message);
  };
  need(s.busters.size() == 3, "busters", "three kinds: sand, water, engine");
  static const std::set<std::string> gauges{"speedometr", "termometr", "fuel_Indicator", "water_Indicator",
                                            "sand_Indicator"};
  // The loop runs over the entries that exist, so a list of the wrong length is reported above and
  // its entries are still checked, without indexing past the end.
  for (size_t i = 0; i < s.busters.size(); ++i) {
    const Run_buster_entry& b = s.busters[i];
    const std::string f = "busters[" + std::to_string(i) + "]";
    need(b.Time > 0 && b.Time <= 120, f + ".Time", "above 0 and at most 120 seconds");
    need(b.kCost > 0, f + ".kCost", "above 0");
    // Fields checked together share one field name: a Power of 0 in the first entry is reported
    // under "busters[0].Speed".
    need(b.Speed > 0 && b.Power > 0 && b.K_temperature_water > 0, f + ".Speed", "Speed, Power, K_temperature_water above 0");
    need(b.Friction >= 0 && b.WheelDamage >= 0, f + ".Friction", "Friction and WheelDamage from 0");
    need(b.valve.empty() || b.valve == "sand" || b.valve == "water", f + ".valve", "\"sand\", \"water\" or empty");
    need(b.gauges.size() <= 2, f + ".gauges", "at most two gauges");
    // Names must match exactly, including case; the same gauge listed twice passes.
    for (const auto& g : b.gauges) need(gauges.count(g) != 0, f + ".gauges", "a cab gauge's name");
  }
  need(s.kPitch > 0 && s.kVolume > 0, "kPitch", "kPitch and kVolume above 0");
  need(!s.tow.layout.empty(), "tow.layout", "the tow locomotive needs a layout");
  need(s.tow.record >= 0, "tow.record", "a locomotive record id from 0");
  need(s.tow.minDistToTrain >= 10, "tow.minDistToTrain", "at least 10 units ahead");
  // Equal ends pass: {1, 3} and {2, 2} are accepted, {3, 1} is not.
  need(s.tow.TimeBetweenNotify.x >= 0 && s.tow.TimeBetweenNotify.x <= s.tow.TimeBetweenNotify.y,
       "tow.TimeBetweenNotify", "0 <= x <= y");
  // AllCount may be 0, while Count needs at least 1.
  need(s.tow.ScaleTime > 0 && s.tow.Count > 0 && s.tow.AllCount >= 0, "tow.ScaleTime", "ScaleTime and Count above 0");
  need(s.crew.TimeOutPerks > 0 && s.crew.Duration > 0 && s.crew.space >= 0, "crew.TimeOutPerks",
       "TimeOutPerks and Duration above 0");
  return out;
}

}  // namespace rh
