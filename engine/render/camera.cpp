/*
 * Keeps a list of the enabled cameras and converts between world units and frame pixels. The
 * conversions go through two rectangles, the visible world area and the viewport in pixels, using
 * fractions from 0 to 1 between them. World y grows upwards and pixel y downwards, so y is flipped
 * on the way.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/graphics.h"

namespace eng {

namespace {
std::vector<Camera*>& cameras() {
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

const std::vector<Camera*>& Camera::all() { return cameras(); }

Camera* Camera::main() {
  World* w = World::current();
  Camera* first = nullptr;
  for (Camera* c : cameras()) {
    // Without a current world, cameras of any world qualify.
    if (w && &c->world() != w) continue;
    if (c->game_object().compare_tag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

void Camera::on_enable() { cameras().push_back(this); }
void Camera::on_disable() { std::erase(cameras(), this); }

Rect Camera::pixel_rect() const {
  Vec2 s = screen_size();
  // With a viewport of {0, 0, 1, 0.5} in a 1920x1080 frame, y is (1 - 0 - 0.5) * 1080 = 540: the
  // lower half.
  return {viewport.x * s.x, (1.0f - viewport.y - viewport.h) * s.y, viewport.w * s.x, viewport.h * s.y};
}

float Camera::effective_aspect() const {
  if (aspect > 0) return aspect;
  Rect r = pixel_rect();
  return r.h > 0 ? r.w / r.h : 16.0f / 9.0f;
}

float Camera::pixels_per_unit() const {
  Rect r = pixel_rect();
  return orthographic_size > 0 ? r.h / (2.0f * orthographic_size) : 1.0f;
}

Rect Camera::world_rect() const {
  Vec3 c = game_object().position();
  float hh = orthographic_size, hw = orthographic_size * effective_aspect();
  return {c.x - hw, c.y - hh, 2 * hw, 2 * hh};
}

Vec2 Camera::world_to_screen(Vec3 p) const {
  Rect w = world_rect();
  Rect px = pixel_rect();
  // An empty rectangle maps to the middle instead of dividing by zero.
  float nx = w.w > 0 ? (p.x - w.x) / w.w : 0.5f;
  float ny = w.h > 0 ? (p.y - w.y) / w.h : 0.5f;
  return {px.x + nx * px.w, px.y + (1.0f - ny) * px.h};
}

Vec3 Camera::screen_to_world(Vec2 s) const {
  Rect w = world_rect();
  Rect px = pixel_rect();
  float nx = px.w > 0 ? (s.x - px.x) / px.w : 0.5f;
  float ny = px.h > 0 ? 1.0f - (s.y - px.y) / px.h : 0.5f;
  return {w.x + nx * w.w, w.y + ny * w.h, 0.0f};
}

}  // namespace eng
