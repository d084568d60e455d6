#pragma once
// Designer values of the run scene ("Gameplay"), read strictly from data/scenes/gameplay.json:
// the cab's lever, gear lever, valves, gauges and lamps, the speed limiter, the follow camera,
// the swamp water and the test line that stands in for a generated track. A member of the
// wrong name or kind is a problem naming the file and field; the game then logs it and keeps
// the defaults below, the content checker fails. docs/content.md explains the numbers.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/saved_text.h"
#include "game/gameplay/Stantion/Stations_settings.h"
#include "game/gameplay/UI/Result_settings.h"
#include "game/Sound/Train_sound_settings.h"
#include "game/gameplay/Wather/Weather_settings.h"
#include "game/gameplay/Extras/Run_extras_settings.h"

namespace rh {

struct Cab_lever_settings {
  // Degrees per frame pixel of drag before the lever's fixed factor 0.001: -300 turns the lever
  // 30 degrees (full travel is 40) for a drag of 100 pixels up, toward traction.
  float Sensitive = -300.0f;
  float MinAngle = -40.0f;
  float MaxAngle = 40.0f;
  float AngleMagnitic = 3.0f;
  bool returnZeroPosition = true;
  float KeyDegreesPerSecond = 80.0f;  // lever travel while W / S is held
  RH_SAVED_FIELDS(Sensitive, MinAngle, MaxAngle, AngleMagnitic, returnZeroPosition, KeyDegreesPerSecond)
};

struct Cab_gear_settings {
  float Sensitive = 0.1f;
  float MinDeltaToggle = 5.0f;
  float Delta = 0.3f;
  int32_t DefaultTransmission = 1;
  std::vector<float> Positions{-30.0f, 0.0f, 30.0f};  // lever angle of reverse, neutral, forward
  RH_SAVED_FIELDS(Sensitive, MinDeltaToggle, Delta, DefaultTransmission, Positions)
};

struct Cab_gauge_settings {
  float startAngle = 135.0f;  // the needle at the value minimum (0 points up)
  float MaxAngle = -270.0f;
  float speedArrow = 10.0f;
  float PercentUpdate = 1.0f;
  eng::Vec2 timerNoize{0.05f, 0.2f};
  eng::Vec2 NoizePercent{-4.0f, 4.0f};
  float TimerShake = 0.8f;
  RH_SAVED_FIELDS(startAngle, MaxAngle, speedArrow, PercentUpdate, timerNoize, NoizePercent, TimerShake)
};

struct Cab_lamp_settings {
  eng::Vec2 minMaxBlink{30.0f, 60.0f};
  float TimeBlink = 0.6f;
  float MinimalBetweenTime = 10.0f;
  float UpdatePercent = 1.0f;
  RH_SAVED_FIELDS(minMaxBlink, TimeBlink, MinimalBetweenTime, UpdatePercent)
};

struct Cab_limiter_settings {
  float deltaActiovation = 5.0f;
  float distStatistic = 10.0f;
  RH_SAVED_FIELDS(deltaActiovation, distStatistic)
};

struct Follow_camera_settings {
  bool nonSmooth = false;
  bool useLerp = true;
  float speed = 3.0f;
  bool useSmoothDump = true;
  float smoothTime = 1.0f;
  float maxSpeed = 10.0f;
  RH_SAVED_FIELDS(nonSmooth, useLerp, speed, useSmoothDump, smoothTime, maxSpeed)
};

struct Swamp_settings {
  eng::Vec2 linerDragMinMax{0.5f, 3.0f};  // damping for 0 cars and for 10 or more
  float linerDragOld = 0.0f;
  RH_SAVED_FIELDS(linerDragMinMax, linerDragOld)
};

// One stretch of the test line: `length` units rising `rise` units (negative: falling).
struct Test_line_piece {
  float length = 100.0f;
  float rise = 0.0f;
  RH_SAVED_FIELDS(length, rise)
};

struct Test_line_zone {
  float start = 0, end = 0, speed = 0;
  RH_SAVED_FIELDS(start, end, speed)
};

struct Test_line_settings {
  float startX = -300.0f;
  float startY = 0.0f;
  std::vector<Test_line_piece> pieces;
  std::vector<Test_line_zone> zones;
  float bufferStopHeight = 3.0f;
  RH_SAVED_FIELDS(startX, startY, pieces, zones, bufferStopHeight)
};

// A filled car the run couples when loading was skipped: cargo `id_data_cargo` in a car of
// record `id_data_car` holding `pieces` (a full car's count).
struct Full_car_row {
  std::string name;
  int32_t id_data_cargo = 0;
  int32_t id_data_car = 0;
  int32_t pieces = 6;
  RH_SAVED_FIELDS(name, id_data_cargo, id_data_car, pieces)
};

struct Gameplay_settings {
  std::string _comment;
  Cab_lever_settings lever;
  Cab_gear_settings gear;
  bool valvesTapMode = true;
  Cab_gauge_settings gauges;
  Cab_lamp_settings lamps;
  Cab_limiter_settings limiter;
  Follow_camera_settings camera;
  Swamp_settings swamp;
  Test_line_settings test_line;
  std::vector<Full_car_row> FullCarsCargo;
  Result_settings result;      // the mission result screen
  Stations_settings stations;  // the station menu and the route bar
  Train_sound_settings train_sound;
  Weather_scene_settings weather;  // the weather effects and the chimney smoke
  Run_extras_settings run_extras;  // boosters, tow, crew panel (Run_extras_settings.h)
  RH_SAVED_FIELDS(_comment, lever, gear, valvesTapMode, gauges, lamps, limiter, camera, swamp, test_line,
                  FullCarsCargo, result, stations, train_sound, weather, run_extras)

  // The file's values, read once (defaults with a logged problem when it is missing or bad).
  static const Gameplay_settings& get();
};

struct ContentProblem;

// Reads data/scenes/gameplay.json (or another copy) strictly; false with the problems.
bool read_gameplay_settings(const std::filesystem::path& path, Gameplay_settings& out,
                            std::vector<ContentProblem>& problems);

// The designer rules beyond kinds (ranges that keep the cab and the line usable); each problem
// is "field: message".
std::vector<std::string> gameplay_settings_problems(const Gameplay_settings& s);

}  // namespace rh
