#pragma once
// The designers' weather and smoke for the run, the "weather" section of
// data/scenes/gameplay.json (read strictly with the rest of the file): particle presets of the
// rain, snow, dust storm, wind and the locomotive's chimney, the rain presets and the weather
// sounds. docs/content.md ("Weather and smoke") explains the numbers.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/saved_text.h"
#include "engine/render/particle_system.h"
#include "game/VFX/Weather.h"

namespace rh {

// One particle system as the designer writes it.
struct Particle_preset {
  std::string name;
  std::string sprite;              // below the content folder; empty: flat quads
  eng::Vec2 position{0, 0};        // from the effect's object
  float angle = 0;                 // the emitter's turn, degrees (0 emits up)
  bool world = false;              // world space (smoke) or the object's (weather)
  int32_t max_particles = 1000;
  float rate = 10;                 // particles a second
  eng::Vec2 lifetime{1, 1};
  eng::Vec2 speed{1, 1};
  eng::Vec2 size{0.5f, 0.5f};
  eng::Vec2 rotation{0, 0};        // start turn, degrees
  eng::Vec2 rotation_speed{0, 0};
  eng::Color color{1, 1, 1, 1};
  eng::Color color_alt{1, 1, 1, 1};
  float gravity = 0;
  bool box = false;                // a box (box_size) or a cone (cone_angle, radius)
  eng::Vec2 box_size{1, 1};
  float cone_angle = 25;
  float radius = 1;
  bool stretched = false;
  float length_scale = 1;
  float speed_scale = 0;
  eng::Color color_at_birth{1, 1, 1, 1};
  eng::Color color_at_death{1, 1, 1, 1};
  float size_at_birth = 1;
  float size_at_death = 1;
  float noise_strength = 0;
  float noise_frequency = 0.5f;
  int32_t order = 0;               // drawing order among the run's sprites
  RH_SAVED_FIELDS(name, sprite, position, angle, world, max_particles, rate, lifetime, speed, size, rotation,
                  rotation_speed, color, color_alt, gravity, box, box_size, cone_angle, radius, stretched,
                  length_scale, speed_scale, color_at_birth, color_at_death, size_at_birth, size_at_death,
                  noise_strength, noise_frequency, order)
};

// Rain or snow: the preset and its particle systems under one turned object.
struct Rain_settings {
  std::string sound;               // clip name under audio/ (empty: silent)
  eng::Vec2 position{0, 11};       // the effect's pivot from the manager (the emitters' line)
  float startRotation = 180;       // the effect's turn at rest (180 emits down)
  RainVFXPreset preset;
  std::vector<Particle_preset> systems;
  RH_SAVED_FIELDS(sound, position, startRotation, preset, systems)
};

struct Dust_settings {
  std::string sound;
  std::vector<Particle_preset> systems;
  RH_SAVED_FIELDS(sound, systems)
};

struct Smoke_settings {
  Particle_preset big, small, sparks, fire;
  eng::Color whiteSmokeColor{0.92f, 0.92f, 0.91f, 0.8f};
  eng::Color whiteSmallSmokeColor{0.96f, 0.96f, 0.96f, 0.67f};
  eng::Vec2 MIN_minMaxSizeParticle{0.6f, 1.0f}, MAX_minMaxSizeParticle{1.2f, 2.2f};
  eng::Vec2 MIN_minMaxSizeParticleFire{0.25f, 0.4f}, MAX_minMaxSizeParticleFire{0.5f, 0.8f};
  eng::Vec2 MIN_minMaxSizeParticleOverhead{0.05f, 0.08f}, MAX_minMaxSizeParticleOverhead{0.1f, 0.16f};
  eng::Color MinTempColorFire{1, 0.75f, 0.27f, 1};
  eng::Color MaxTempColorFire{1, 0.24f, 0.08f, 1};
  RH_SAVED_FIELDS(big, small, sparks, fire, whiteSmokeColor, whiteSmallSmokeColor, MIN_minMaxSizeParticle,
                  MAX_minMaxSizeParticle, MIN_minMaxSizeParticleFire, MAX_minMaxSizeParticleFire,
                  MIN_minMaxSizeParticleOverhead, MAX_minMaxSizeParticleOverhead, MinTempColorFire,
                  MaxTempColorFire)
};

struct Weather_scene_settings {
  std::string _comment;
  eng::Vec2 cameraOffset{0, 0};    // the effects' centre from the camera's
  Rain_settings rain, snow;
  Dust_settings dust;
  Particle_preset wind;
  Smoke_settings smoke;
  RH_SAVED_FIELDS(_comment, cameraOffset, rain, snow, dust, wind, smoke)
};

// A particle system on `o` from the preset (turned, placed, not yet playing if `idle`).
eng::ParticleSystem* build_particles(eng::GameObject* o, const Particle_preset& p);
// 8-bit channels of a designer colour (rounded, clamped).
eng::Color32 to_color32(eng::Color c);
// The designer rules beyond kinds, each "weather.<field>: message".
std::vector<std::string> weather_settings_problems(const Weather_scene_settings& s);
// Live drops of a rain preset's systems at weather power 1 with the noise at its lowest: the
// count the rain always reaches once it has run a lifetime.
float rain_drops_at_full_power(const Rain_settings& r);

}  // namespace rh
