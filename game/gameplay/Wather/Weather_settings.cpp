/*
 * Copies designer presets into particle systems, converts their colours and checks the settings
 * against fixed limits. The check sends every effect through one set of rules that appends a
 * message for each broken one and carries on, so a single pass lists them all. Building neither
 * checks nor clamps a preset, so the limits hold only for settings that passed the check. The drop
 * estimate is shared with the rain rule, which sets a floor on it.
 */
#include "game/gameplay/Wather/Weather_settings.h"

#include <algorithm>
#include <cmath>

#include "fmt/format.h"

namespace rh {

eng::Color32 to_color32(eng::Color c) {
  // A value that is not finite becomes 0 first, because clamp lets NaN through and rounding NaN
  // gives no defined number. 0.5 gives 127.5, which rounds to 128.
  auto ch = [](float v) { return uint8_t(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

eng::ParticleSystem* build_particles(eng::GameObject* o, const Particle_preset& p) {
  o->set_local_position({p.position.x, p.position.y, 0});
  o->set_local_rotation(p.angle);
  auto* ps = o->add_component<eng::ParticleSystem>();
  ps->sprite = p.sprite;
  ps->simulation_space = p.world ? eng::ParticleSpace::world : eng::ParticleSpace::local;
  ps->max_particles = p.max_particles;
  ps->rate_over_time = p.rate;
  ps->start_lifetime = {p.lifetime.x, p.lifetime.y};
  ps->start_speed = {p.speed.x, p.speed.y};
  ps->start_size = {p.size.x, p.size.y};
  ps->start_rotation = {p.rotation.x, p.rotation.y};
  ps->rotation_speed = {p.rotation_speed.x, p.rotation_speed.y};
  ps->start_color = p.color;
  ps->start_color_alt = p.color_alt;
  ps->gravity_modifier = p.gravity;
  ps->shape = p.box ? eng::ParticleShape::box : eng::ParticleShape::cone;
  ps->box_size = p.box_size;
  ps->cone_angle = p.cone_angle;
  ps->radius = p.radius;
  ps->render_mode = p.stretched ? eng::ParticleRenderMode::stretched : eng::ParticleRenderMode::quad;
  ps->length_scale = p.length_scale;
  ps->speed_scale = p.speed_scale;
  // White at both ends would change nothing, so the colour fade is switched on only when one end
  // differs. The size change below follows the same rule with 1 at both ends.
  ps->color_over_lifetime = !(p.color_at_birth == eng::Color::white() && p.color_at_death == eng::Color::white());
  ps->color_at_birth = p.color_at_birth;
  ps->color_at_death = p.color_at_death;
  ps->size_over_lifetime = !(p.size_at_birth == 1 && p.size_at_death == 1);
  ps->size_at_birth = p.size_at_birth;
  ps->size_at_death = p.size_at_death;
  ps->noise_strength = p.noise_strength;
  ps->noise_frequency = p.noise_frequency;
  ps->order_in_layer = p.order;
  return ps;
}

float rain_drops_at_full_power(const Rain_settings& r) {
  // Power 1 takes the count range's high end; the noise at its lowest halves it.
  const float k = r.preset.dropsCountGlobal.y * 0.5f;
  float drops = 0;
  // A steady system holds rate times lifetime particles, up to its cap; the shortest lifetime
  // gives the low estimate. With a count range ending at 2, k is 1: a rate of 800 and a shortest
  // lifetime of 1.5 s give 1200, which a cap of 1000 cuts to 1000.
  for (const auto& s : r.systems) drops += std::min(float(s.max_particles), s.rate * k * s.lifetime.x);
  return drops;
}

namespace {

struct Rules {
  std::vector<std::string>& out;
  // Adds a message only when `ok` is false and never stops the check. The text must keep the form
  // "field: message", because the content check splits it at the first colon and space.
  void need(bool ok, const std::string& field, const std::string& message) {
    if (!ok) out.push_back("weather." + field + ": " + message);
  }
  static bool finite(eng::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
  // Equal ends pass, so {1, 1} is a fixed value; reversed ends fail, as do NaN and infinity.
  void range(eng::Vec2 v, const std::string& field, float lo, float hi) {
    need(finite(v) && v.x >= lo && v.x <= v.y && v.y <= hi, field, fmt::format("needs {} <= x <= y <= {}", lo, hi));
  }
  void particles(const Particle_preset& p, const std::string& at) {
    need(p.max_particles > 0 && p.max_particles <= 20000, at + ".max_particles", "1 up to 20000");
    need(std::isfinite(p.rate) && p.rate >= 0 && p.rate <= 10000, at + ".rate", "0 up to 10000 a second");
    // The low end stays above 0, so no particle is born with a zero lifetime.
    range(p.lifetime, at + ".lifetime", 0.01f, 60);
    range(p.speed, at + ".speed", 0, 200);
    range(p.size, at + ".size", 0, 20);
    // Searching backwards from position 0 tests only the start of the name. The length test comes
    // before the subtraction, which would wrap round on a shorter name. "sprites/drop.svg" passes,
    // "drop.svg" does not.
    need(p.sprite.empty() || (p.sprite.rfind("sprites/", 0) == 0 && p.sprite.size() > 4 &&
                              p.sprite.compare(p.sprite.size() - 4, 4, ".svg") == 0),
         at + ".sprite", "a picture below sprites/ (.svg), or empty");
    // Both sizes are tested here and share the one field name; NaN fails too, since it compares
    // false.
    need(p.size_at_birth >= 0 && p.size_at_death >= 0, at + ".size_at_birth", "sizes cannot be negative");
    need(std::isfinite(p.noise_strength) && std::fabs(p.noise_strength) <= 50 && p.noise_frequency >= 0 &&
             p.noise_frequency <= 20,
         at + ".noise_strength", "strength within 50, frequency 0 up to 20");
  }
  // Rain and snow share these rules; `needs_drops` adds the minimum count, which is asked of the
  // rain alone.
  void rain(const Rain_settings& r, const std::string& at, bool needs_drops) {
    need(!r.systems.empty(), at + ".systems", "the effect needs a particle system");
    for (size_t i = 0; i < r.systems.size(); ++i) particles(r.systems[i], fmt::format("{}.systems[{}]", at, i));
    range(r.preset.dropsCountGlobal, at + ".preset.dropsCountGlobal", 0, 4);
    range(r.preset.dropsSpeedGlobal, at + ".preset.dropsSpeedGlobal", 0, 4);
    range(r.preset.dropsAngleGlobal, at + ".preset.dropsAngleGlobal", 0, 90);
    need(r.preset.noiseCurve.valid() && !r.preset.noiseCurve.keys.empty(), at + ".preset.noiseCurve",
         "keys in rising time, finite numbers, one at least");
    need(std::isfinite(r.preset.timeScale) && std::isfinite(r.preset.valueScale) && r.preset.valueScale >= 0,
         at + ".preset.valueScale", "finite scales, valueScale from 0");
    // A rain without systems counts 0 drops, so it gets this message as well as the one about the
    // missing system.
    if (needs_drops)
      need(rain_drops_at_full_power(r) >= 1000, at + ".systems",
           fmt::format("the rain needs 1000 live drops at full power (has {:.0f})", rain_drops_at_full_power(r)));
  }
};

}  // namespace

std::vector<std::string> weather_settings_problems(const Weather_scene_settings& s) {
  std::vector<std::string> out;
  // The rules write straight into `out` by reference, so it has to be declared first and outlive
  // them.
  Rules r{out};
  r.rain(s.rain, "rain", true);
  r.rain(s.snow, "snow", false);
  r.need(!s.dust.systems.empty(), "dust.systems", "the dust storm needs a particle system");
  for (size_t i = 0; i < s.dust.systems.size(); ++i) r.particles(s.dust.systems[i], fmt::format("dust.systems[{}]", i));
  r.particles(s.wind, "wind");
  r.particles(s.smoke.big, "smoke.big");
  r.particles(s.smoke.small, "smoke.small");
  r.particles(s.smoke.sparks, "smoke.sparks");
  r.particles(s.smoke.fire, "smoke.fire");
  r.need(s.smoke.big.world && s.smoke.small.world, "smoke.big.world", "smoke stays where it left the chimney");
  // Each pair is a range of its own: {0.6, 1.0} passes, {1.0, 0.6} fails.
  r.range(s.smoke.MIN_minMaxSizeParticle, "smoke.MIN_minMaxSizeParticle", 0, 20);
  r.range(s.smoke.MAX_minMaxSizeParticle, "smoke.MAX_minMaxSizeParticle", 0, 20);
  r.range(s.smoke.MIN_minMaxSizeParticleFire, "smoke.MIN_minMaxSizeParticleFire", 0, 20);
  r.range(s.smoke.MAX_minMaxSizeParticleFire, "smoke.MAX_minMaxSizeParticleFire", 0, 20);
  r.range(s.smoke.MIN_minMaxSizeParticleOverhead, "smoke.MIN_minMaxSizeParticleOverhead", 0, 20);
  r.range(s.smoke.MAX_minMaxSizeParticleOverhead, "smoke.MAX_minMaxSizeParticleOverhead", 0, 20);
  r.need(Rules::finite(s.cameraOffset), "cameraOffset", "finite");
  return out;
}

}  // namespace rh
