/*
 * Holds the look of the garage vehicle: body colour, smoke colour and a smoke effect that warms up
 * and pulses while it is on.
 */
#include "game/menu/Garage_model.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace rh {

uint32_t Garage_model::pack(eng::Color c) {
  // Non-finite channels become 0. Rounding to 8 bits loses a little: 0.5 packs to 128 and unpacks
  // to about 0.502.
  auto ch = [](float v) { return uint32_t(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255.0f)); };
  return ch(c.r) << 24 | ch(c.g) << 16 | ch(c.b) << 8 | ch(c.a);
}

eng::Color Garage_model::unpack(uint32_t v) {
  return {float((v >> 24) & 255) / 255.0f, float((v >> 16) & 255) / 255.0f, float((v >> 8) & 255) / 255.0f,
          float(v & 255) / 255.0f};
}

void Garage_model::setColorBody(float r, float g, float b, float a) {
  if (eng::Image* i = ColorBody.get()) i->color = {r, g, b, a};
  for (auto& h : extraBody)
    if (eng::Image* i = h.get()) i->color = {r, g, b, a};
}

void Garage_model::setColorSmoke(float r, float g, float b, float a) {
  smokeController.blackSmokeColor = pack({r, g, b, a});
  // The image gets the unpacked value, so it shows exactly what smokeColor() returns.
  if (eng::Image* i = Smoke.get()) i->color = unpack(smokeController.blackSmokeColor);
}

void Garage_model::SmokeTrue() {
  smokeController.on = true;
  if (eng::Image* i = Smoke.get()) i->game_object().set_active(true);
}

void Garage_model::SmokeFalse() {
  smokeController.on = false;
  // Switching off resets the temperature, so the next warm-up starts from 20 again.
  CurrentTemperature = 20;
  if (eng::Image* i = Smoke.get()) i->game_object().set_active(false);
}

eng::Color Garage_model::bodyColor() const {
  eng::Image* i = ColorBody.get();
  return i ? i->color : eng::Color::white();
}

eng::Color Garage_model::smokeColor() const { return unpack(smokeController.blackSmokeColor); }

void Garage_model::tintAll(eng::Color c) {
  // Body and smoke images under this object are overwritten too, but the stored smoke colour is
  // not.
  for (eng::Image* i : game_object().get_components_in_children<eng::Image>(true)) i->color = c;
}

void Garage_model::update() {
  if (!smokeController.on) return;
  // 110 degrees over 10 s; the puff breathes while it smokes.
  CurrentTemperature = std::min(130.0f, CurrentTemperature + 11.0f * world().time().delta_time);
  if (eng::Image* i = Smoke.get()) {
    // The scale swings between 0.92 and 1.08. It follows unscaled time, while the temperature
    // follows delta_time.
    float s = 1.0f + 0.08f * std::sin(float(world().time().unscaled_time) * 5.0f);
    i->game_object().set_local_scale({s, s, 1});
  }
}

}  // namespace rh
