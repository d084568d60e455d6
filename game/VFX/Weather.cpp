/*
 * Scales weather effects by one shared power. RainController records the resting rotation, speeds
 * and rates of its systems, then a routine runs Step once a frame: noise stretches the preset's
 * ranges into noisedValues, and the static Weather helpers pick a point in those ranges by the
 * power. Results are computed from the recorded defaults, not from the last frame's output, so
 * they do not build up. Starting and stopping only switch emission, through the list in
 * emissionModules.
 */
#include "game/VFX/Weather.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/world.h"

namespace rh {

float Weather::_weatherP = 0;
float Weather::tempAdditiveRot = 0;

namespace {

// A power that is not finite counts as no weather, which keeps NaN out of rotations and rates.
float power01() { return std::isfinite(Weather::_weatherP) ? eng::clamp01(Weather::_weatherP) : 0.0f; }

// Switches the emission of every system in the list.
void set_emission(const std::vector<eng::Handle<eng::ParticleSystem>>& systems, bool on) {
  for (const auto& h : systems)
    if (eng::ParticleSystem* ps = h.get()) {
      ps->emission_enabled = on;
      if (on) ps->play();
    }
}

// The live systems among `list`.
std::vector<eng::Handle<eng::ParticleSystem>> live_systems(const std::vector<eng::Handle<eng::ParticleSystem>>& list) {
  std::vector<eng::Handle<eng::ParticleSystem>> out;
  for (const auto& h : list)
    if (h) out.push_back(h);
  return out;
}

}  // namespace

float Weather::GetAdditiveRot(float low, float high) { return low + (high - low) * power01(); }

// From a start of 30 with the range 0..90, a power of 0.5 stores an extra turn of 45 and sets the
// rotation to -15.
eng::GameObject& Weather::GetRotation(eng::GameObject& transform, float startRotation, float low, float high) {
  tempAdditiveRot = GetAdditiveRot(low, high);
  transform.set_rotation(startRotation - tempAdditiveRot);
  return transform;
}

// Reads what the latest GetRotation call stored, whichever object that call was for, so call it
// straight afterwards.
float Weather::GetParticlesRotation() { return tempAdditiveRot * eng::kDeg2Rad; }

// A default of 4..6 with low 0.5, high 2 and power 0.5 gives 5..7.5.
eng::ParticleRange Weather::GetParticlesSpeed(eng::ParticleRange defaultSpeed, float low, float high) {
  const float p = power01();
  auto blend = [p](float a, float b) { return a + (b - a) * p; };
  return {blend(low * defaultSpeed.min, high * defaultSpeed.min), blend(low * defaultSpeed.max, high * defaultSpeed.max)};
}

float Weather::GetParticlesCount(float defaultRate, float low, float high) {
  const float p = power01();
  return low * defaultRate + (high * defaultRate - low * defaultRate) * p;
}

// ---------------------------------------------------------------------------------------------

void RainVFXPreset::GeneratePerlinNoise() {
  // The seed is cut to hundredths, so 1.234 and 1.239 build the same curve. Going through a signed
  // integer lets a negative seed wrap instead of being an undefined conversion.
  eng::RandomSource rng(uint32_t(int32_t(perlinNoiseSeed * 100)));
  float v[10];
  for (float& x : v) {
    // Two named draws fix their order; as arguments of one call they could be evaluated either way
    // round and change the curve.
    const float a = rng.value();
    const float b = rng.value();
    x = eng::perlin_noise(a, b);
  }
  const float lo = *std::min_element(v, v + 10), hi = *std::max_element(v, v + 10);
  // Stretches the ten values to fill 0..1; if all are equal, 0.5 avoids dividing by zero.
  for (float& x : v) x = hi > lo ? (x - lo) / (hi - lo) : 0.5f;
  // Set after the stretching, so both end keys are exactly 0.5 whatever the noise gave.
  v[0] = 0.5f;
  v[9] = 0.5f;
  noiseCurve.keys.clear();
  for (int i = 0; i < 10; ++i) noiseCurve.keys.push_back({float(i) * 0.1f, v[i], 0, 0});
}

// ---------------------------------------------------------------------------------------------

void RainController::CacheEmission() { emissionModules = live_systems(particleSystems); }

void RainController::awake() { CacheEmission(); }

// Replaces particleSystems with the systems found below this object, inactive ones included, but
// keeps a rotatable list that was already filled. It must run before Step first writes to the
// systems, or scaled values would be recorded as defaults.
void RainController::CollectReferences() {
  particleSystems.clear();
  for (eng::ParticleSystem* ps : game_object().get_components_in_children<eng::ParticleSystem>(true))
    particleSystems.emplace_back(ps);
  if (rotatableParticleSystems.empty()) rotatableParticleSystems = particleSystems;
  // fmod keeps the sign, so -30 is stored as 330.
  float r = std::fmod(game_object().rotation(), 360.0f);
  weatherStartRotation = r < 0 ? r + 360 : r;
  defaultEmissionRate.clear();
  // A dead handle still gets an entry, which keeps the indices of both lists aligned.
  for (const auto& h : particleSystems) defaultEmissionRate.push_back(h ? h->rate_over_time : 0.0f);
  defaultSpeed.clear();
  for (const auto& h : rotatableParticleSystems) defaultSpeed.push_back(h ? h->start_speed : eng::ParticleRange{});
  collected_ = true;
}

void RainController::start() {
  noisedValues = RainVFXPreset{};
  CollectReferences();
  // awake may have cached an empty list, as the systems are only collected here.
  if (emissionModules.empty()) CacheEmission();
  start_routine(UpdateRoutine());
}

void RainController::SmoothStart() {
  if (emissionModules.empty()) CacheEmission();
  set_emission(emissionModules, true);
}

void RainController::SmoothStop() {
  if (emissionModules.empty()) CacheEmission();
  set_emission(emissionModules, false);
}

eng::Routine RainController::StopRoutine() {
  set_emission(emissionModules, false);
  co_await eng::wait_seconds(5);
}

eng::Routine RainController::UpdateRoutine() {
  for (;;) {
    Step(float(world().time().time));
    co_await eng::next_frame();
  }
}

void RainController::Step(float time) {
  if (!collected_) CollectReferences();
  const RainVFXPreset& p = rainVfxPreset;
  // The noise: the ranges breathe between half and twice their set values.
  float cycle = time * 0.1f * p.timeScale;
  // Keeps the fraction only: at a timeScale of 1 a cycle lasts 10 s, so 23 s gives 2.3 and then
  // 0.3.
  cycle = std::isfinite(cycle) ? cycle - std::floor(cycle) : 0.0f;
  float n = p.noiseCurve.evaluate(cycle) * p.valueScale;
  n = std::isfinite(n) ? eng::clamp01(n) : 0.0f;
  // A range of 0.5..2 becomes 0.25..1 at n = 0, 0.625..2.5 at n = 0.5 and 1..4 at n = 1.
  auto breathe = [n](eng::Vec2 r) { return eng::Vec2{r.x * 0.5f + (r.x * 2 - r.x * 0.5f) * n, r.y * 0.5f + (r.y * 2 - r.y * 0.5f) * n}; };
  noisedValues.dropsAngleGlobal = breathe(p.dropsAngleGlobal);
  noisedValues.dropsCountGlobal = breathe(p.dropsCountGlobal);
  noisedValues.dropsSpeedGlobal = breathe(p.dropsSpeedGlobal);

  // Has to precede the next line, which reads the turn stored by this call.
  GetRotation(game_object(), weatherStartRotation, noisedValues.dropsAngleGlobal.x, noisedValues.dropsAngleGlobal.y);
  const float turn = GetParticlesRotation() * eng::kRad2Deg;  // the engine's systems take degrees
  for (size_t i = 0; i < rotatableParticleSystems.size(); ++i) {
    eng::ParticleSystem* ps = rotatableParticleSystems[i].get();
    // The lists are public, so one may have grown since the defaults were recorded; entries
    // without a default are skipped.
    if (!ps || i >= defaultSpeed.size()) continue;
    ps->start_rotation = turn;
    ps->start_speed = GetParticlesSpeed(defaultSpeed[i], noisedValues.dropsSpeedGlobal.x, noisedValues.dropsSpeedGlobal.y);
  }
  for (size_t i = 0; i < particleSystems.size(); ++i) {
    eng::ParticleSystem* ps = particleSystems[i].get();
    if (!ps || i >= defaultEmissionRate.size()) continue;
    ps->rate_over_time =
        GetParticlesCount(defaultEmissionRate[i], noisedValues.dropsCountGlobal.x, noisedValues.dropsCountGlobal.y);
  }
}

// ---------------------------------------------------------------------------------------------

void DustStromController::CacheEmission() { emissionModules = live_systems(particleSystems); }

// Retries the cache for systems assigned after awake. The weather power plays no part in this
// class.
void DustStromController::SmoothStart() {
  if (emissionModules.empty()) CacheEmission();
  set_emission(emissionModules, true);
}

void DustStromController::SmoothStop() {
  if (emissionModules.empty()) CacheEmission();
  set_emission(emissionModules, false);
}

}  // namespace rh
