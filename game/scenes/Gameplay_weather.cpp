/*
 * Builds the object tree of the run's weather under one manager object: a child for each weather
 * kind and one for the wind. Particle presets from the settings become child objects, and each
 * effect keeps handles to its own systems. The systems start with emission off, except the wind's,
 * which is left as its builder sets it. As a last step the new manager is handed to the weather
 * controllers that exist by then.
 */
#include "game/scenes/Gameplay_weather.h"

#include "game/gameplay/Wather/Wather_controller.h"
#include "game/VFX/Weather.h"
#include "game/gameplay/Wather/Weather_settings.h"

namespace rh::scenes {

namespace {

// Makes one child of `effect` per preset and returns the handles in preset order. Presets without
// a name all become "particles", so a lookup by that name can't tell them apart.
std::vector<eng::Handle<eng::ParticleSystem>> systems_under(eng::GameObject* effect,
                                                            const std::vector<Particle_preset>& presets) {
  std::vector<eng::Handle<eng::ParticleSystem>> out;
  for (const Particle_preset& p : presets) {
    eng::GameObject* o = eng::world().create_object(p.name.empty() ? "particles" : p.name, effect);
    eng::ParticleSystem* ps = build_particles(o, p);
    ps->sorting_layer = kSortWeather;
    ps->emission_enabled = false;  // the manager starts the running weather's effect
    out.emplace_back(ps);
  }
  return out;
}

RainController* rain(eng::GameObject* manager, const char* name, WeatherSwitcher kind, const Rain_settings& s) {
  eng::GameObject* o = eng::world().create_object(name, manager);
  o->set_local_position({s.position.x, s.position.y, 0});
  o->set_local_rotation(s.startRotation);
  auto* r = o->add_component<RainController>();
  r->weatherType = kind;
  r->Sound = s.sound;
  r->rainVfxPreset = s.preset;
  r->particleSystems = systems_under(o, s.systems);
  return r;
}

}  // namespace

WeatherManager* build_weather(eng::Scene& scene, const Weather_scene_settings& settings) {
  eng::GameObject* root = scene.create_object("WeatherManager");
  auto* manager = root->add_component<WeatherManager>();
  manager->cameraOffset = settings.cameraOffset;
  rain(root, "Rain", WeatherSwitcher::Rain, settings.rain);
  rain(root, "Snow", WeatherSwitcher::Snow, settings.snow);
  eng::GameObject* dust = eng::world().create_object("DustStorm", root);
  auto* d = dust->add_component<DustStromController>();
  d->weatherType = WeatherSwitcher::DustStorm;
  d->Sound = settings.dust.sound;
  d->particleSystems = systems_under(dust, settings.dust.systems);
  eng::GameObject* sunny = eng::world().create_object("Sunny", root);
  // Sunny still needs an object of its own, so that this kind has a Weather component like the
  // others.
  sunny->add_component<Weather>()->weatherType = WeatherSwitcher::Sunny;  // no effect, no sound

  // The wind: the locomotive finds it and sets its rate by speed.
  eng::GameObject* wind = eng::world().create_object("WindFx", root);
  wind->add_component<WindFx>();
  build_particles(wind, settings.wind)->sorting_layer = kSortWeather;

  // A controller that already has a manager keeps it. One created after this call is not linked
  // here, so the controllers must be in the world first.
  for (Wather_controller* c : eng::world().find_objects_of_type<Wather_controller>(true))
    if (!c->weatherManager) c->weatherManager = manager;
  return manager;
}

}  // namespace rh::scenes
