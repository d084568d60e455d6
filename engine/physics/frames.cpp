/*
 * Converts between object transforms, which may be scaled, mirrored or nested, and Box2D frames,
 * which hold only a position and an angle. world_affine samples a transform, into_body moves such
 * a map into a body's frame, and the two angle functions read and write the x axis direction, with
 * a shortcut for parentless objects of positive scale.
 */
#include "engine/physics/frames.h"

#include <cmath>

namespace eng::physics_frames {

namespace {
bool plain_root(const GameObject& obj) {
  Vec3 s = obj.local_scale();
  return !obj.parent() && s.x > 0 && s.y > 0;
}
}  // namespace

Affine2D world_affine(const GameObject& obj) {
  Vec3 o = obj.transform_point({0, 0, 0});
  Vec3 x = obj.transform_point({1, 0, 0});
  Vec3 y = obj.transform_point({0, 1, 0});
  return {x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, o.x, o.y};
}

Affine2D into_body(const Affine2D& m, Vec2 p, float degrees) {
  float r = -degrees * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  auto rot = [&](float x, float y) { return Vec2{cs * x - sn * y, sn * x + cs * y}; };
  Vec2 ca = rot(m.a, m.b), cc = rot(m.c, m.d), t = rot(m.tx - p.x, m.ty - p.y);
  return {ca.x, ca.y, cc.x, cc.y, t.x, t.y};
}

float object_angle(const GameObject& obj) {
  if (plain_root(obj)) return obj.local_rotation();  // the common case, without trigonometry
  Affine2D m = world_affine(obj);
  if (m.a == 0 && m.b == 0) return obj.rotation();  // a zero scale has no direction
  return std::atan2(m.b, m.a) * kRad2Deg;
}

// The remainder lies within 180 degrees either way: 10 near 350 gives 350 + 20 = 370, not a jump
// back.
float unwrap_near(float degrees, float near) {
  return near + std::remainder(degrees - near, 360.0f);
}

void set_object_angle(GameObject& obj, float degrees) {
  if (plain_root(obj)) {
    obj.set_local_rotation(degrees);
    return;
  }
  float r = degrees * kDeg2Rad;
  Vec2 dir{std::cos(r), std::sin(r)};
  // Into the parent's space: the local rotation that gives this direction there.
  if (const GameObject* parent = obj.parent()) {
    Affine2D p = world_affine(*parent);
    float det = p.det();
    // The inverse of the parent's linear part; a parent squashed flat has none, so the world
    // direction stays.
    if (std::fabs(det) > 1e-12f) dir = {(p.d * dir.x - p.c * dir.y) / det, (-p.b * dir.x + p.a * dir.y) / det};
  }
  float local = std::atan2(dir.y, dir.x) * kRad2Deg;
  if (obj.local_scale().x < 0) local += 180.0f;  // its own mirror turns its x axis round
  obj.set_local_rotation(unwrap_near(local, obj.local_rotation()));
}

}  // namespace eng::physics_frames
