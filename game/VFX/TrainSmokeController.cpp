/*
 * Turns the engine's speed and temperature into the look of four particle systems. build_smoke
 * creates the systems and copies the settings, Init binds a locomotive and derives the temperature
 * limits, and from then on fixed_update runs Step. Step rewrites sizes and tints on every run, but
 * touches the emission of sparks and fire only when the overheat state changes.
 */
#include "game/VFX/TrainSmokeController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/Wather/Weather_settings.h"

namespace rh {

namespace {

// Here lo holds the smallest size at standstill and at full speed, and hi the largest size
// likewise. With 0.6..1.0 and 1.2..2.2, t = 0.5 gives particles between 0.8 and 1.7.
eng::ParticleRange blend(eng::Vec2 lo, eng::Vec2 hi, float t) {
  return {lo.x + (lo.y - lo.x) * t, hi.x + (hi.y - hi.x) * t};
}

// (v - lo) / (hi - lo) clamped to 0..1; 0 for an empty range or a value that is not a number.
float position_in(float v, float lo, float hi) {
  // Equal bounds leave before the division. Between 90 and 110 a value of 100 gives 0.5; an
  // infinite value gives 0, not the 1 that clamping alone would yield.
  if (!(hi != lo)) return 0;
  const float t = (v - lo) / (hi - lo);
  return std::isfinite(t) ? eng::clamp01(t) : 0.0f;
}

// Writes both start colours alike, so no older alternate colour stays behind.
void tint(eng::ParticleSystem* ps, eng::Color32 c) {
  if (!ps) return;
  ps->start_color = c.to_color();
  ps->start_color_alt = ps->start_color;
}

}  // namespace

// A maximum of 110 gives an overheat limit of 90 and a fire tint range of 90..110. Without a
// locomotive the previous limits stay.
void TrainSmokeController::Init(Train_controller* t, bool smokeOff) {
  trainController = t;
  if (t) {
    overheatTemp = t->engine.maxTemperature - 20;
    minMaxTempForColorFire = {t->engine.maxTemperature - 20, t->engine.maxTemperature};
  }
  // Must be set before SmokeOff, which calls Init while the flag is false; the other order would
  // recurse without end.
  isInit = true;
  if (smokeOff || !t || !t->game_object().active_in_hierarchy()) SmokeOff();
}

void TrainSmokeController::SetEmission(bool on) {
  for (eng::ParticleSystem* ps : {smokeSmall.get(), smokeBig.get(), overheatSparks.get(), Fire.get()})
    if (ps) {
      ps->emission_enabled = on;
      if (on) ps->play();
    }
}

// A first call without Init binds no locomotive and switches emission off, so switching it on has
// to come last.
void TrainSmokeController::SmokeOn() {
  if (!isInit) Init(nullptr, false);
  SetEmission(true);
}

void TrainSmokeController::SmokeOff() {
  if (!isInit) Init(nullptr, false);
  SetEmission(false);
}

void TrainSmokeController::fixed_update() {
  if (isInit) Step();
}

void TrainSmokeController::Step() {
  const Train_controller* t = trainController.get();
  if (!t) return;
  const Engine& e = t->engine;
  // 70 km/h gives 0.5, and from 140 upwards the sizes stay at their largest; a speed that is not
  // finite counts as standing.
  const float v = std::isfinite(e.CurrentSpeedKMH) ? eng::clamp01(e.CurrentSpeedKMH / 140) : 0.0f;
  if (eng::ParticleSystem* ps = smokeBig.get()) ps->start_size = blend(MIN_minMaxSizeParticle, MAX_minMaxSizeParticle, v);
  if (eng::ParticleSystem* ps = Fire.get()) ps->start_size = blend(MIN_minMaxSizeParticleFire, MAX_minMaxSizeParticleFire, v);
  if (eng::ParticleSystem* ps = overheatSparks.get())
    ps->start_size = blend(MIN_minMaxSizeParticleOverhead, MAX_minMaxSizeParticleOverhead, v);

  engineFlood = t->water.pressure > 0 && t->water.currentWater > 0;
  // The smoke is fully dark at overheatTemp already; after Init with a locomotive, the fire's tint
  // only starts to shift from there.
  tempNormalized = position_in(e.CurrentTemperature, e.MinimalTemperature, overheatTemp);
  tint(smokeBig.get(), eng::Color32::lerp(whiteSmokeColor, blackSmokeColor, tempNormalized));
  tint(smokeSmall.get(), eng::Color32::lerp(whiteSmallSmokeColor, blackSmallSmokeColor, tempNormalized));
  tint(Fire.get(), eng::Color32::lerp(MinTempColorFire, MaxTempColorFire,
                                      position_in(e.CurrentTemperature, minMaxTempForColorFire.x, minMaxTempForColorFire.y)));

  // The flag makes play run once on entering the state. Water ends the state even while the engine
  // is hot, and the sparks and fire return on the first step without it.
  if (e.CurrentTemperature > overheatTemp && !engineFlood) {
    if (!overheat) {
      overheat = true;
      for (eng::ParticleSystem* ps : {overheatSparks.get(), Fire.get()})
        if (ps) {
          ps->emission_enabled = true;
          ps->play();
        }
    }
  } else if (overheat) {
    overheat = false;
    for (eng::ParticleSystem* ps : {overheatSparks.get(), Fire.get()})
      if (ps) ps->emission_enabled = false;
  }
  // Comes after the temperature tints because it overwrites them; tempNormalized keeps following
  // the temperature.
  if (engineFlood) {
    tint(smokeBig.get(), whiteSmokeColor);
    tint(smokeSmall.get(), whiteSmallSmokeColor);
  }
}

// The two black smoke colours are not set here and keep their class defaults.
TrainSmokeController* build_smoke(eng::GameObject* smoke, const Smoke_settings& s) {
  auto* sc = smoke->add_component<TrainSmokeController>();
  auto make = [&](const char* name, const Particle_preset& p) {
    eng::GameObject* o = eng::world().create_object(name, smoke);
    return eng::Handle<eng::ParticleSystem>(build_particles(o, p));
  };
  sc->smokeSmall = make("smokeSmall", s.small);
  sc->smokeBig = make("smokeBig", s.big);
  sc->overheatSparks = make("overheatSparks", s.sparks);
  sc->Fire = make("Fire", s.fire);
  sc->whiteSmokeColor = to_color32(s.whiteSmokeColor);
  sc->whiteSmallSmokeColor = to_color32(s.whiteSmallSmokeColor);
  sc->MIN_minMaxSizeParticle = s.MIN_minMaxSizeParticle;
  sc->MAX_minMaxSizeParticle = s.MAX_minMaxSizeParticle;
  sc->MIN_minMaxSizeParticleFire = s.MIN_minMaxSizeParticleFire;
  sc->MAX_minMaxSizeParticleFire = s.MAX_minMaxSizeParticleFire;
  sc->MIN_minMaxSizeParticleOverhead = s.MIN_minMaxSizeParticleOverhead;
  sc->MAX_minMaxSizeParticleOverhead = s.MAX_minMaxSizeParticleOverhead;
  sc->MinTempColorFire = to_color32(s.MinTempColorFire);
  sc->MaxTempColorFire = to_color32(s.MaxTempColorFire);
  // Sparks and fire wait for the first overheat.
  for (eng::ParticleSystem* ps : {sc->overheatSparks.get(), sc->Fire.get()}) ps->emission_enabled = false;
  return sc;
}

}  // namespace rh
