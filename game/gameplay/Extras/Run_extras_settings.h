#pragma once
// Designer values of the run's extras, the `run_extras` section of data/scenes/gameplay.json:
// the three boosters (sand, water, engine), the engine-sound factors of a booster, the tow
// locomotive and its prompt, and the crew panel. Read strictly with the rest of the file;
// docs/content.md explains the numbers.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/saved_text.h"

namespace rh {

// One booster kind, in the order sand, water, engine.
struct Run_buster_entry {
  std::string Name;
  float kCost = 1;
  float Speed = 1;
  float Power = 1;
  float Friction = 0;
  float WheelDamage = 1;
  float K_temperature_water = 1;
  float Time = 10;
  bool infinitySand = false;
  bool infinityWater = false;
  bool infinityFuel = false;
  bool Sound = false;
  // Which cab controls it works: gauges that shake ("speedometr", "termometr", "fuel_Indicator",
  // "water_Indicator", "sand_Indicator"), the valve it opens ("sand" or "water", "" none) and
  // whether it puts the force lever to full.
  std::vector<std::string> gauges;
  std::string valve;
  bool lever = false;
  RH_SAVED_FIELDS(Name, kCost, Speed, Power, Friction, WheelDamage, K_temperature_water, Time, infinitySand,
                  infinityWater, infinityFuel, Sound, gauges, valve, lever)
};

struct Run_tow_settings {
  std::string layout = "sprites/trains/tow.json";  // the tow locomotive's layout
  int32_t record = 0;            // the locomotive record whose tuning the tow takes
  float minDistToTrain = 40;     // how far ahead of the train the tow appears
  int32_t TutorialSlideId = -1;  // slide asked for once coupled
  eng::Vec2 TimeBetweenNotify{1, 3};  // the prompt's pulse: random delay range
  eng::Vec2 Scale{0.25f, 0.25f};      // punch size
  float ScaleTime = 1;
  int32_t Count = 2;     // punches a pulse
  int32_t AllCount = 2;  // pulses a run
  RH_SAVED_FIELDS(layout, record, minDistToTrain, TutorialSlideId, TimeBetweenNotify, Scale, ScaleTime, Count, AllCount)
};

struct Run_crew_settings {
  float TimeOutPerks = 5;  // seconds a button perk's panel stays in view
  float Duration = 0.3f;   // slide time of the panels and the row
  float space = 5;         // gap between the row's icons
  eng::Color DisabledColor{0.35f, 0.37f, 0.42f, 1};
  RH_SAVED_FIELDS(TimeOutPerks, Duration, space, DisabledColor)
};

struct Run_extras_settings {
  std::vector<Run_buster_entry> busters;
  float kPitch = 1.2f;
  float kVolume = 1.3f;
  Run_tow_settings tow;
  Run_crew_settings crew;
  RH_SAVED_FIELDS(busters, kPitch, kVolume, tow, crew)
};

// The designer rules beyond kinds; each problem is "field: message".
std::vector<std::string> run_extras_problems(const Run_extras_settings& s);

}  // namespace rh
