#include "engine/render/particle_system.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"

namespace eng {

namespace {

constexpr float kGravity = 9.81f;

// Each system gets its own seed from this counter, never from the game's random source.
std::atomic<uint32_t> g_systems_made{0};

// The object's transform as origin + x axis × x + y axis × y (rotation, scale and mirroring).
struct Frame {
  Vec2 origin, ax, ay;
  Vec2 apply(Vec2 p) const { return origin + ax * p.x + ay * p.y; }
  Vec2 turn(Vec2 d) const { return ax * d.x + ay * d.y; }
};

Frame frame_of(const GameObject& go) {
  Vec2 o = go.transform_point({0, 0, 0}).xy();
  return {o, go.transform_point({1, 0, 0}).xy() - o, go.transform_point({0, 1, 0}).xy() - o};
}

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

float draw_in(RandomSource& rng, ParticleRange r) { return r.min == r.max ? r.min : rng.range(r.min, r.max); }

}  // namespace

int ParticleSystem::cap() const { return std::clamp(max_particles, 0, kMaxParticles); }

void ParticleSystem::reserve_for_cap() {
  const size_t n = size_t(cap());
  if (particles_.capacity() < n) particles_.reserve(n);
  // Sized once for a full batch: a frame writes its corners in place.
  if (vertices_.size() < n * 4) vertices_.resize(n * 4);
  burst_fired_.resize(bursts.size(), 0);
}

void ParticleSystem::awake() {
  // A seed of its own, from the order systems are made in: effects repeat from run to run.
  rng_.seed(0x9e3779b9u * (g_systems_made.fetch_add(1) + 1));
  if (play_on_awake) play();
}

void ParticleSystem::play() {
  if (playing_) return;
  playing_ = true;
  emitting_ = true;
  cycle_time_ = 0.0f;
  emit_carry_ = 0.0f;
  burst_fired_.assign(bursts.size(), 0);
  reserve_for_cap();
}

void ParticleSystem::stop(bool clear_particles) {
  playing_ = false;
  emitting_ = false;
  if (clear_particles) clear();
}

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::emit(int count) {
  reserve_for_cap();
  spawn(count);
}

void ParticleSystem::spawn(int count) {
  count = std::min(count, cap() - int(particles_.size()));
  if (count <= 0) return;
  const bool world_space = simulation_space == ParticleSpace::world;
  const Frame f = frame_of(game_object());
  const float half_angle = cone_angle * kDeg2Rad;
  for (int i = 0; i < count; ++i) {
    Vec2 pos, dir{0, 1};
    if (shape == ParticleShape::box) {
      pos = {rng_.range(-0.5f, 0.5f) * box_size.x, rng_.range(-0.5f, 0.5f) * box_size.y};
    } else {
      // Across the opening line, leaning outward with the distance from its middle: a cone.
      const float across = rng_.range(-1.0f, 1.0f);
      const float a = across * half_angle;
      pos = {across * radius, 0.0f};
      dir = {-std::sin(a), std::cos(a)};
    }
    Particle p{};
    const float speed = draw_in(rng_, start_speed);
    if (world_space) {
      p.position = f.apply(pos);
      p.velocity = f.turn(dir).normalized() * speed;
    } else {
      p.position = pos;
      p.velocity = dir * speed;
    }
    p.lifetime = std::max(draw_in(rng_, start_lifetime), 1e-3f);
    p.size = std::max(draw_in(rng_, start_size), 0.0f);
    p.rotation = draw_in(rng_, start_rotation);
    p.rotation_speed = draw_in(rng_, rotation_speed);
    p.phase = noise_strength != 0.0f ? rng_.range(0.0f, 2.0f * kPi) : 0.0f;
    p.color = start_color == start_color_alt ? start_color : Color::lerp(start_color, start_color_alt, rng_.value());
    particles_.push_back(p);
  }
}

void ParticleSystem::update() { simulate(world().time().delta_time); }

void ParticleSystem::simulate(float dt) {
  if (!(dt > 0.0f)) return;  // paused (time scale 0), or nonsense
  dt = std::min(dt, 1.0f);

  // Gravity pulls down in the world; a local-space system feels it in its own axes.
  Vec2 gravity{0.0f, -kGravity * gravity_modifier};
  if (simulation_space == ParticleSpace::local && gravity_modifier != 0.0f) {
    const float r = -game_object().rotation() * kDeg2Rad;
    gravity = {-std::sin(r) * gravity.y, std::cos(r) * gravity.y};
  }
  const Vec2 dv = gravity * dt;
  const bool sway = noise_strength != 0.0f && std::isfinite(noise_strength) && std::isfinite(noise_frequency);
  const float sway_w = 2.0f * kPi * noise_frequency;
  // The sway along the system's x: the world's x in world space, the object's own in local.
  Vec2 sway_axis{1, 0};
  if (sway && simulation_space == ParticleSpace::world) sway_axis = frame_of(game_object()).ax.normalized();
  size_t kept = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += dv;
    p.position += p.velocity * dt;
    if (sway) p.position += sway_axis * (std::sin(p.age * sway_w + p.phase) * noise_strength * dt);
    p.rotation += p.rotation_speed * dt;
    particles_[kept++] = p;
  }
  particles_.resize(kept);  // shrinking keeps the storage

  if (playing_ && emitting_) {
    const float t0 = cycle_time_, t1 = t0 + dt;
    if (emission_enabled && rate_over_time > 0.0f) {
      emit_carry_ += rate_over_time * dt;
      const int n = int(emit_carry_);
      emit_carry_ -= float(n);
      spawn(n);
    }
    auto fire_bursts = [&](float until) {
      if (!emission_enabled) return;
      for (size_t b = 0; b < bursts.size() && b < burst_fired_.size(); ++b) {
        const ParticleBurst& burst = bursts[b];
        // The repeats due by `until` (those at burst.time + k × interval before it).
        if (!(until > burst.time) || burst.cycles <= 0) continue;
        long long due = burst.cycles;
        if (burst.interval > 0.0f)
          due = std::min<long long>(due, (long long)std::ceil(double(until - burst.time) / double(burst.interval)));
        if (due <= burst_fired_[b]) continue;
        const long long repeats = due - burst_fired_[b];
        burst_fired_[b] = int(due);
        if (burst.count > 0) spawn(int(std::min<long long>(repeats * burst.count, kMaxParticles)));
      }
    };
    if (burst_fired_.size() != bursts.size()) burst_fired_.resize(bursts.size(), 0);  // edited while playing
    fire_bursts(std::min(t1, duration));
    if (t1 >= duration) {
      if (looping && duration > 0.0f) {
        cycle_time_ = std::fmod(t1 - duration, duration);
        std::fill(burst_fired_.begin(), burst_fired_.end(), 0);
        fire_bursts(cycle_time_);
      } else {
        cycle_time_ = duration;
        emitting_ = false;
      }
    } else {
      cycle_time_ = t1;
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;  // a single shot has run out

  // Bounds in the simulation's space, widened by the largest particle.
  if (particles_.empty()) {
    bounds_ = {};
    return;
  }
  float x0 = particles_[0].position.x, x1 = x0, y0 = particles_[0].position.y, y1 = y0, reach = 0.0f;
  const float grow = size_over_lifetime ? std::max({size_at_birth, size_at_death, 0.0f}) : 1.0f;
  const bool stretched = render_mode == ParticleRenderMode::stretched;
  for (const Particle& p : particles_) {
    x0 = std::min(x0, p.position.x);
    x1 = std::max(x1, p.position.x);
    y0 = std::min(y0, p.position.y);
    y1 = std::max(y1, p.position.y);
    float r = p.size * grow * 0.75f;  // half the diagonal of a turned square
    if (stretched) r = std::max(r, 0.5f * (p.size * grow * length_scale + p.velocity.length() * speed_scale));
    reach = std::max(reach, r);
  }
  bounds_ = {x0 - reach, y0 - reach, x1 - x0 + 2 * reach, y1 - y0 + 2 * reach};
}

Rect ParticleSystem::world_bounds() const {
  if (particles_.empty()) return {};
  if (simulation_space == ParticleSpace::world) return bounds_;
  const Frame f = frame_of(game_object());
  const Vec2 c[4] = {f.apply({bounds_.x, bounds_.y}), f.apply({bounds_.x + bounds_.w, bounds_.y}),
                     f.apply({bounds_.x, bounds_.y + bounds_.h}), f.apply({bounds_.x + bounds_.w, bounds_.y + bounds_.h})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void ParticleSystem::draw(Graphics& g, const Camera& camera) {
  if (particles_.empty()) return;
  const Rect view = camera.world_rect();
  const Rect px = camera.pixel_rect();
  if (view.w <= 0 || view.h <= 0) return;
  // World to frame pixels (y down) as two scales and offsets.
  const float kx = px.w / view.w, ky = px.h / view.h;
  const float bx = px.x - view.x * kx, by = px.y + px.h + view.y * ky;
  const bool local = simulation_space == ParticleSpace::local;
  const Frame f = local ? frame_of(game_object()) : Frame{{0, 0}, {1, 0}, {0, 1}};
  const float scale = local ? std::sqrt(std::fabs(f.ax.x * f.ay.y - f.ax.y * f.ay.x)) : 1.0f;
  const bool stretched = render_mode == ParticleRenderMode::stretched;

  SDL_Texture* tex = nullptr;
  if (!sprite.empty()) {
    // One picture for the batch, rasterised at a power of two near the largest particle.
    float largest = std::max(start_size.min, start_size.max) * scale * kx;
    if (size_over_lifetime) largest *= std::max({size_at_birth, size_at_death, 0.0f});
    float side = 8.0f;
    while (side < largest && side < 256.0f) side *= 2.0f;
    tex = g.textures().get(sprite, side, side);
  }

  reserve_for_cap();
  SDL_Vertex* out = vertices_.data();
  int drawn = 0;
  for (const Particle& p : particles_) {
    const float t = p.age / p.lifetime;
    float size = p.size * scale;
    if (size_over_lifetime) size *= size_at_birth + (size_at_death - size_at_birth) * t;
    if (size <= 0.0f) continue;
    Color c = p.color;
    if (color_over_lifetime) c = multiply(c, Color::lerp(color_at_birth, color_at_death, t));
    if (c.a <= 0.0f) continue;
    const Vec2 at = local ? f.apply(p.position) : p.position;
    // Half extents along the quad's own axes u (its length) and v.
    Vec2 u{0.5f * size, 0.0f}, v{0.0f, 0.5f * size};
    if (stretched) {
      const Vec2 vel = local ? f.turn(p.velocity) : p.velocity;
      const float speed = vel.length();
      const Vec2 dir = speed > 1e-6f ? vel / speed : Vec2{0, 1};
      const float len = size * length_scale + speed * speed_scale;
      u = dir * (0.5f * len);
      v = Vec2{-dir.y, dir.x} * (0.5f * size);
    } else if (p.rotation != 0.0f) {
      const float r = p.rotation * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
      u = {0.5f * size * cs, 0.5f * size * sn};
      v = {-0.5f * size * sn, 0.5f * size * cs};
    }
    // Left out when it lies wholly outside the view.
    const float rx = std::fabs(u.x) + std::fabs(v.x), ry = std::fabs(u.y) + std::fabs(v.y);
    if (at.x + rx < view.x || at.x - rx > view.x + view.w || at.y + ry < view.y || at.y - ry > view.y + view.h) continue;
    const SDL_Color col = to_sdl(c);
    if (col.a == 0) continue;  // rounds to nothing on the frame
    // Corners top-left, top-right, bottom-right, bottom-left (in the quad's own frame).
    const Vec2 corner[4] = {at - u + v, at + u + v, at + u - v, at - u - v};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k)
      *out++ = SDL_Vertex{SDL_FPoint{bx + corner[k].x * kx, by - corner[k].y * ky}, col, uv[k]};
    ++drawn;
  }
  if (drawn == 0) return;
  g.draw().quads(tex, vertices_.data(), drawn);
  g.stats().particles_drawn += drawn;
}

}  // namespace eng
