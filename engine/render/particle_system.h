#pragma once
// Particle effects: wheel sparks and sand, weather and smoke, cargo streams.
//
// A ParticleSystem is a Renderable on its object. While playing it emits particles at a rate and
// in bursts from a cone or a box that turn (and scale) with the object, moves them by their
// speed and gravity, and ages them; colour and size can follow each particle's age. It is drawn
// as one batch of quads (a sprite, or flat colour; "stretched" quads lie along the velocity, for
// rain drops and sparks), leaving out the particles outside the camera's view.
//
// Contracts:
//   - It runs in game time (update(), by the frame's game time): at time scale 0, paused,
//     nothing moves, ages or is emitted. simulate(dt) advances it by hand.
//   - Its draws come from its own random source, never the game's seeded eng::random(): an
//     effect never changes a seeded run. Each system is seeded from a counter of systems made,
//     so effects repeat from run to run too; set_seed() picks one.
//   - max_particles is a hard cap (at most kMaxParticles): emission beyond it is dropped.
//   - Once it has held as many particles as it will, a frame allocates nothing.
//   - Positions are the object's local space (the effect moves with the object) or the world
//     (particles stay where they were emitted: smoke behind a moving locomotive).
#include <cstdint>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/core/random.h"
#include "engine/render/sprite.h"

namespace eng {

// A value drawn uniformly between min and max (both included) for each particle.
struct ParticleRange {
  float min = 0.0f, max = 0.0f;
  constexpr ParticleRange() = default;
  constexpr ParticleRange(float both) : min(both), max(both) {}
  constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

// `count` particles at `time` seconds into each cycle, repeated `cycles` times `interval` apart.
struct ParticleBurst {
  float time = 0.0f;
  int count = 10;
  int cycles = 1;
  float interval = 0.01f;
};

enum class ParticleShape { cone, box };
enum class ParticleSpace { local, world };
enum class ParticleRenderMode { quad, stretched };

class ParticleSystem : public Renderable {
 public:
  static constexpr int kMaxParticles = 100000;

  // --- main ---
  float duration = 5.0f;  // one cycle of emission, in seconds
  bool looping = true;
  bool play_on_awake = true;
  ParticleRange start_lifetime{5.0f};
  ParticleRange start_speed{5.0f};
  ParticleRange start_size{1.0f};       // world units
  ParticleRange start_rotation{0.0f};   // degrees
  ParticleRange rotation_speed{0.0f};   // degrees a second
  Color start_color = Color::white();
  Color start_color_alt = Color::white();  // each particle takes a colour between the two
  float gravity_modifier = 0.0f;           // share of the world's gravity, 9.81 down
  ParticleSpace simulation_space = ParticleSpace::local;
  int max_particles = 1000;

  // --- emission ---
  bool emission_enabled = true;
  float rate_over_time = 10.0f;  // particles a second
  std::vector<ParticleBurst> bursts;

  // --- shape: particles leave along the object's up axis (local +y) ---
  ParticleShape shape = ParticleShape::cone;
  float cone_angle = 25.0f;  // half the opening, degrees
  float radius = 1.0f;       // cone: half the width of the opening line
  Vec2 box_size{1.0f, 1.0f}; // box: particles start anywhere inside it, leaving straight up

  // --- noise: each particle sways to and fro along the system's x (flakes, dust), on a phase of
  // its own; the sway moves it without turning its velocity ---
  float noise_strength = 0.0f;   // units a second at the sway's peak; 0 is off
  float noise_frequency = 0.5f;  // sways a second

  // --- over each particle's life (multiplying the start values) ---
  bool color_over_lifetime = false;
  Color color_at_birth = Color::white();
  Color color_at_death = Color::white();
  bool size_over_lifetime = false;
  float size_at_birth = 1.0f;
  float size_at_death = 1.0f;

  // --- drawing ---
  std::string sprite;  // below the content folder; empty draws flat quads
  ParticleRenderMode render_mode = ParticleRenderMode::quad;
  float length_scale = 1.0f;  // stretched: length = size × length_scale + speed × speed_scale
  float speed_scale = 0.0f;

  // --- control ---
  void play();
  // Stops emitting; live particles run out (or go at once with `clear_particles`).
  void stop(bool clear_particles = false);
  void clear();
  // `count` particles now (under the cap), whether playing or not.
  void emit(int count);
  bool is_playing() const { return playing_; }
  bool is_emitting() const { return playing_ && emitting_; }
  int particle_count() const { return int(particles_.size()); }
  // Seconds into the current cycle.
  float cycle_time() const { return cycle_time_; }
  void set_seed(uint32_t seed) { rng_.seed(seed); }
  // Advances by `dt` seconds of game time.
  void simulate(float dt);

  void awake() override;
  void update() override;
  void draw(Graphics& g, const Camera& camera) override;
  Rect world_bounds() const override;

  struct Particle {
    Vec2 position, velocity;  // local or world, as simulation_space says
    float age, lifetime;
    float size, rotation, rotation_speed;
    float phase;  // of the noise's sway, radians
    Color color;
  };
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  int cap() const;
  void spawn(int count);
  void reserve_for_cap();

  RandomSource rng_;
  std::vector<Particle> particles_;
  std::vector<int> burst_fired_;  // bursts' cycles fired in the current cycle
  std::vector<SDL_Vertex> vertices_;
  float cycle_time_ = 0.0f;
  float emit_carry_ = 0.0f;
  bool playing_ = false;
  bool emitting_ = false;
  Rect bounds_{};  // of the live particles, in the world, as of the last simulation
};

}  // namespace eng
