/*
 * Runs the changing weather of a ride. Wather_controller draws a weighted random setting, and its
 * routine hands the type to WeatherManager, gives the friction to the locomotive, waits, and draws
 * again. WeatherManager starts and stops the effects below its object, plays the matching sound
 * and keeps them by the camera. WeatherSetTrigger goes straight to the manager, so it changes the
 * picture and sound but neither the friction nor the running timer, and the next draw replaces its
 * choice.
 */
#include "game/gameplay/Wather/Wather_controller.h"

#include <cmath>

#include "engine/audio/clip.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/UiKitHooks.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/VFX/Weather.h"

namespace rh {

WeatherManager* WeatherManager::Instance = nullptr;

const char* weather_kind_name(WeatherSwitcher w) {
  switch (w) {
    case WeatherSwitcher::Rain:
      return "Rain";
    case WeatherSwitcher::Snow:
      return "Snow";
    case WeatherSwitcher::DustStorm:
      return "DustStorm";
    case WeatherSwitcher::Sunny:
      return "Sunny";
  }
  return "?";
}

// --- WeatherManager --------------------------------------------------------------------------

void WeatherManager::CollectReferences() {
  // Marks the search as done even if it finds nothing, so setWeather does not repeat it on every
  // call. The list is emptied first because `start` collects again after an early setWeather.
  collected_ = true;
  weathers.clear();
  for (Weather* w : game_object().get_components_in_children<Weather>(true)) weathers.emplace_back(w);
  if (weathers.empty()) eng::log_error("Отсутствуют объекты с погодой в {}", game_object().name());
  tr = &game_object();
  eng::Camera* c = eng::Camera::main();
  // Looked up just here; without a main camera at this point the effects do not follow one.
  cam = c ? &c->game_object() : nullptr;
}

void WeatherManager::start() {
  Instance = this;
  CollectReferences();
  MakeSource();
}

void WeatherManager::MakeSource() {
  // Both `start` and an early setWeather come here, so an existing source is kept. A source
  // already on the object is preferred to creating a child.
  if (!source) {
    if (eng::AudioSource* own = game_object().get_component<eng::AudioSource>()) {
      source = own;
    } else {
      eng::GameObject* o = world().create_object("WeaterSound", &game_object());
      eng::AudioSource* s = o->add_component<eng::AudioSource>();
      s->loop = true;
      source = s;
    }
  }
}


void WeatherManager::on_destroy() {
  if (Instance == this) Instance = nullptr;
}

void WeatherManager::fixed_update() {
  // One static value shared by the Weather effects, refreshed each physics step so that a change
  // of weatherPower carries over.
  Weather::_weatherP = weatherPower;
  if (cam && tr) {
    const eng::Vec3 c = cam->position();
    // Follows the camera in x and y only; z is kept so that the drawing depth does not change.
    tr->set_position({c.x + cameraOffset.x, c.y + cameraOffset.y, tr->position().z});
  }
}

void WeatherManager::setWeather(WeatherSwitcher type) {
  // Allows a call before `start` has run.
  if (!collected_) {
    CollectReferences();
    MakeSource();
  }
  weatherSwitcher = type;
  if (weathers.empty()) {
    eng::log_error("Отсутствуют ссылки на объекты с погодой в объекте {}", game_object().name());
    return;
  }
  // The fallback when no type matches. If several effects match, all of them start and the last
  // one supplies the sound.
  Weather* chosen = weathers.front().get();
  bool matched = false;
  for (const auto& h : weathers) {
    Weather* w = h.get();
    if (!w) continue;  // a destroyed effect is passed over; the walk goes on
    if (w->weatherType == type) {
      w->SmoothStart();
      chosen = w;
      matched = true;
    } else {
      w->SmoothStop();
    }
  }
  (void)matched;  // with no match the first effect's sound plays
  eng::AudioSource* s = source.get();
  // Stopped before the checks below, so weather without a sound, a zero volume or a missing clip
  // leaves silence rather than the previous weather's loop.
  if (s) s->stop();
  playing_.reset();
  if (!chosen || chosen->Sound.empty() || !s) return;
  float volume = 1;
  if (UiKitHooks::soundSettings)
    if (auto settings = UiKitHooks::soundSettings()) volume = settings->SoundVolume;
  // The setting acts here as an on/off gate and is not passed to the source. The negated test also
  // rejects NaN.
  if (!(volume > 0)) return;
  eng::ClipRef clip = eng::clip(chosen->Sound);  // a missing clip is logged once and stays silent
  if (!clip) return;
  s->clip = clip;
  s->loop = true;
  eng::log_info("{}", chosen->Sound);
  s->play();
  playing_ = chosen;
}

// --- Wather_controller -----------------------------------------------------------------------

void Wather_controller::Init(Train_controller* t) {
  // A null argument keeps the locomotive from an earlier Init.
  if (t) Train = t;
  ++init_count;
  // Ends the waiting routine before a new draw; otherwise two cycles would run side by side and
  // override each other's weather.
  stop_all_routines();
  WeatherProcessor = {};
  SwitchWeather();
}

// Repairs the settings in place, so a bad value is reported once and not again on later draws.
void Wather_controller::MendSettings() {
  for (size_t i = 0; i < WeatherSettings.size(); ++i) {
    WeatherSetting& w = WeatherSettings[i];
    // The negated comparison catches NaN as well as negative weights; the second test catches
    // infinity.
    if (!(w.percent >= 0) || !std::isfinite(w.percent)) {
      eng::log_warning("Погода {}: вес {} не годится, считается 0", i, w.percent);
      w.percent = 0;
    }
    if (!std::isfinite(w.Friction) || std::fabs(w.Friction) > 0.4f) {
      eng::log_warning("Погода {}: трение {} не годится, считается 0", i, w.Friction);
      w.Friction = 0;
    }
    const eng::Vec2 d = w.MinMaxTimeActive;
    // Requires a positive, ordered range; a wait of zero could make the weather switch over and
    // over.
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || !(d.x > 0) || !(d.x <= d.y)) {
      eng::log_warning("Погода {}: время {}..{} не годится, берётся 10..60", i, d.x, d.y);
      w.MinMaxTimeActive = {10, 60};
    }
    const int type = int(w.type);
    if (type < 0 || type > 3) {
      eng::log_warning("Погода {}: вид {} не известен, берётся Sunny", i, type);
      w.type = WeatherSwitcher::Sunny;
    }
  }
}

// The weights need not add up to 100, because the draw runs over their actual sum.
void Wather_controller::SwitchWeather() {
  MendSettings();
  AllChance = 0;
  for (const auto& w : WeatherSettings) AllChance += w.percent;
  winner = eng::Random::Range(0.0f, AllChance);
  const int i = weather_pick(WeatherSettings, winner, &curent_chance);
  // Happens for an empty list. No routine is started either, so no further draw is scheduled from
  // here.
  if (i < 0) return;  // nothing to draw: the weather shown and the friction stay
  Current_weather = i;
  WeatherProcessor = start_routine(WeatherRoutine());
}

// Walks the running sum until it reaches the drawn number: weights 20, 30 and 50 with winner 35
// give sums 20 and 50, so index 1. A winner of 0 takes the first row even if its weight is 0,
// which is also the result when all weights are 0.
int weather_pick(const std::vector<WeatherSetting>& settings, float winner, float* running_sum) {
  float sum = 0;
  for (size_t i = 0; i < settings.size(); ++i) {
    sum += settings[i].percent;
    if (winner <= sum) {
      if (running_sum) *running_sum = sum;
      return int(i);
    }
  }
  if (running_sum) *running_sum = sum;
  return -1;
}

eng::Routine Wather_controller::WeatherRoutine() {
  if (Current_weather < 0 || size_t(Current_weather) >= WeatherSettings.size()) co_return;
  const WeatherSetting setting = WeatherSettings[size_t(Current_weather)];
  WTimer = eng::Random::Range(setting.MinMaxTimeActive.x, setting.MinMaxTimeActive.y);
  eng::log_info("Установлена погода {} на {} c", weather_kind_name(setting.type), WTimer);
  if (WeatherManager* m = weatherManager.get()) m->setWeather(setting.type);
  if (Train_controller* t = Train.get()) {
    t->wheels.FrictionWeather = setting.Friction;
    // Sends the sand its present pressure again, after the new friction is in place; the flag is
    // true here, where the cab's valve passes false.
    t->sand.setPressure(t->sand.pressure, true);
  } else {
    eng::log_info("null Train???");
  }
  co_await eng::wait_seconds(WTimer);
  // Starts a fresh routine for the next weather, after which this one ends.
  SwitchWeather();
}

// Flips the manager's whole object on or off, whatever weather is showing, and the effects below
// it go with it.
void Wather_controller::setRain() {
  if (WeatherManager* m = weatherManager.get()) m->game_object().set_active(!m->game_object().active_self());
}

// --- WeatherSetTrigger -----------------------------------------------------------------------

void WeatherSetTrigger::on_trigger_enter(eng::Collider2D&) { entered(); }

// Does nothing until a manager has run its `start` and set Instance.
void WeatherSetTrigger::entered() {
  if (WeatherManager::Instance) WeatherManager::Instance->setWeather(Weather);
}

}  // namespace rh
