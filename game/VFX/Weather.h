#pragma once
// The weather effects under the run's weather manager: the base `Weather` (its kind, its sound,
// the smooth start and stop, and the shared weather power with the maths that scales an effect
// by it), the rain and snow (`RainController`, shaped by a `RainVFXPreset`), the dust storm and
// the wind's marker. The effects draw through the engine's particle systems.
#include <string>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/saved_text.h"
#include "engine/render/particle_system.h"
#include "game/map/Map_enums.h"

namespace rh {

class Weather : public eng::Component {
 public:
  WeatherSwitcher weatherType = WeatherSwitcher::Sunny;
  std::string Sound;  // the clip's name under audio/ (empty: no sound)

  virtual void SmoothStop() {}
  virtual void SmoothStart() {}

  // Written by the weather manager each physics step; read by every effect.
  static float _weatherP;
  static float tempAdditiveRot;  // the rain's current extra turn, degrees

  // low + (high - low) × the power clamped to 0..1.
  static float GetAdditiveRot(float low, float high);
  // Turns `transform` to startRotation minus the extra turn for (low, high), kept in
  // tempAdditiveRot.
  static eng::GameObject& GetRotation(eng::GameObject& transform, float startRotation, float low, float high);
  // The extra turn in radians.
  static float GetParticlesRotation();
  // A speed range between low × and high × the default range by the power.
  static eng::ParticleRange GetParticlesSpeed(eng::ParticleRange defaultSpeed, float low, float high);
  // An emission rate between low × and high × the default rate by the power.
  static float GetParticlesCount(float defaultRate, float low, float high);
};

// The shape of a rain or snow: ranges set by the designer (x low end, y high end) and the noise
// that makes them breathe.
struct RainVFXPreset {
  bool useCameraSpeed = false;
  eng::Vec2 dropsCountGlobal{0.5f, 2.0f};
  eng::Vec2 dropsSpeedGlobal{0.5f, 2.0f};
  eng::Vec2 dropsAngleGlobal{0.0f, 90.0f};
  eng::Vec2 dropsAngleCamera{0.0f, 90.0f};
  eng::Vec2 dropsSpeedCamera{0.5f, 2.0f};
  float perlinNoiseSeed = 0.0f;
  eng::KeyCurve noiseCurve;
  float timeScale = 1.0f;
  float valueScale = 1.0f;
  RH_SAVED_FIELDS(useCameraSpeed, dropsCountGlobal, dropsSpeedGlobal, dropsAngleGlobal, dropsAngleCamera,
                  dropsSpeedCamera, perlinNoiseSeed, noiseCurve, timeScale, valueScale)

  // Rebuilds noiseCurve: ten keys 0.1 apart from a generator of its own seeded by the preset's
  // seed. A content command (railhaul-content-check --rain-noise), never called in play.
  void GeneratePerlinNoise();
};

// Rain and snow: particle systems whose slant, speed and count follow the weather power
// through the preset's noised ranges.
class RainController : public Weather {
 public:
  RainVFXPreset rainVfxPreset;
  std::vector<eng::Handle<eng::ParticleSystem>> particleSystems;
  std::vector<eng::Handle<eng::ParticleSystem>> rotatableParticleSystems;  // empty: all of them
  // The emission switch of each system (the systems themselves: a system's emission is its
  // `emission_enabled`).
  std::vector<eng::Handle<eng::ParticleSystem>> emissionModules;

  std::vector<float> defaultEmissionRate;
  std::vector<eng::ParticleRange> defaultSpeed;
  float weatherStartRotation = 0;
  RainVFXPreset noisedValues;

  void awake() override;
  void start() override;
  void SmoothStart() override;
  void SmoothStop() override;
  // Stops every emission, then waits 5 s of game time.
  eng::Routine StopRoutine();
  // One frame of the update routine (the routine calls it; tests too).
  void Step(float time);

 private:
  eng::Routine UpdateRoutine();
  void CollectReferences();
  void CacheEmission();
  bool collected_ = false;
};

class DustStromController : public Weather {
 public:
  std::vector<eng::Handle<eng::ParticleSystem>> particleSystems;
  std::vector<eng::Handle<eng::ParticleSystem>> emissionModules;

  void awake() override { CacheEmission(); }
  void SmoothStart() override;
  void SmoothStop() override;

 private:
  void CacheEmission();
};

// Marks the scene's wind effect: the locomotive drives the particle system on the same object.
class WindFx : public eng::Component {};

}  // namespace rh
