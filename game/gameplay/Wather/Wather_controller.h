#pragma once
// The run's weather. `Wather_controller` keeps drawing the current region section's weather
// settings by weight, holds each for a drawn time of game time, tells the weather manager which
// weather to show and gives the locomotive's wheels the weather's friction term.
// `WeatherManager` is the visual switcher: it follows the camera, starts the effect of the
// current kind and stops the others, plays the weather's sound and publishes the weather power
// the effects scale by. `WeatherSetTrigger` is a trigger area that switches the visuals only.
//
// Weather settings arrive from saves and restart points unchecked: a weight that is negative or
// not a number counts 0, a friction term that is not finite or outside -0.4..0.4 counts 0, and a
// duration range that is not 0 < x <= y (finite) becomes 10..60; each is logged once, when the
// setting is mended.
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/map/WeatherSetting.h"

namespace eng {
class Collider2D;
}

namespace rh {

class Weather;
class Train_controller;

class WeatherManager : public eng::Component {
 public:
  static WeatherManager* Instance;

  WeatherSwitcher weatherSwitcher = WeatherSwitcher::Sunny;
  float weatherPower = 0;           // written each frame by the locomotive from its speed
  eng::Vec2 cameraOffset{0, 0};     // from the camera (x also written by the locomotive)
  eng::GameObject* cam = nullptr;   // the main camera's object
  eng::GameObject* tr = nullptr;    // its own
  std::vector<eng::Handle<Weather>> weathers;
  eng::Handle<eng::AudioSource> source;

  void start() override;
  void fixed_update() override;
  void on_destroy() override;
  // A switch before the manager first ran (the track's first draw) collects its references first.
  void setWeather(WeatherSwitcher type);
  // Collects the weather children, its own transform and the camera's.
  void CollectReferences();
  // The weather sound's source: its own, else a new "WeaterSound" object.
  void MakeSource();
  // The effect whose sound plays now (none while silent).
  const Weather* playing() const { return playing_.get(); }

 private:
  eng::Handle<Weather> playing_;
  bool collected_ = false;
};

class Wather_controller : public eng::Component {
 public:
  // The region section's weather choices, written by the track at the start and at each region
  // change.
  std::vector<WeatherSetting> WeatherSettings = std::vector<WeatherSetting>(1);
  int Current_weather = 0;
  float WTimer = 0;
  float AllChance = 0;
  float winner = 0;
  float curent_chance = 0;
  eng::Handle<WeatherManager> weatherManager;
  eng::Handle<Train_controller> Train;
  eng::RoutineHandle WeatherProcessor;
  int init_count = 0;  // how often the weather was (re)started

  // Keeps the locomotive when one is given, stops the running weather and draws a new one.
  void Init(Train_controller* t);
  // Draws a setting by weight (drawn <= running sum) and starts its timed routine.
  void SwitchWeather();
  // Shows the weather manager's object when hidden, hides it when shown.
  void setRain();

 private:
  eng::Routine WeatherRoutine();
  void MendSettings();
};

class WeatherSetTrigger : public eng::Component {
 public:
  WeatherSwitcher Weather = WeatherSwitcher::Sunny;
  void on_trigger_enter(eng::Collider2D& other) override;
  // Any body entering (tests call it directly).
  void entered();
};

const char* weather_kind_name(WeatherSwitcher w);
// The setting a draw of `winner` picks: the first whose running sum of weights reaches it
// (drawn <= sum); -1 when none does (an empty list).
int weather_pick(const std::vector<WeatherSetting>& settings, float winner, float* running_sum = nullptr);

}  // namespace rh
