/*
 * Holds the layer table, the surface materials and the contact view that collision calls read.
 * Changes to the layer matrix and to materials only move a counter; a physics world compares the
 * counters when it syncs and then does the work, so nothing here reaches into Box2D's filters. A
 * Collision2D stores no points: it reads them from the live Box2D contacts of its pair whenever it
 * is asked.
 */
#include "engine/physics/physics_types.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"

namespace eng {

// ---------------- layers ----------------

PhysicsLayers& physics_layers() {
  // Built on the first call, so code that runs during static initialisation can already name
  // layers.
  static PhysicsLayers layers;
  return layers;
}

bool PhysicsLayers::set_name(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount || name.empty()) {
    log_error("Physics layer {} \"{}\" not registered: layers are 0..31 and need a name", layer, name);
    return false;
  }
  names_[layer] = std::move(name);
  return true;
}

const std::string& PhysicsLayers::name(int layer) const {
  static const std::string none;
  return layer >= 0 && layer < kLayerCount ? names_[layer] : none;
}

int PhysicsLayers::layer_of(std::string_view name) const {
  // Unnamed layers hold an empty string, so without this test an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (names_[i] == name) return i;
  // Names are not checked for duplicates when set; the search runs upwards, so the lowest index
  // wins.
  return -1;
}

uint32_t PhysicsLayers::mask_of(std::initializer_list<std::string_view> names) const {
  uint32_t mask = 0;
  for (auto n : names) {
    int layer = layer_of(n);
    if (layer < 0) log_warning("Physics layer \"{}\" is not registered", std::string(n));
    else mask |= 1u << layer;
  }
  return mask;
}

void PhysicsLayers::ignore_collision(int a, int b, bool ignore) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  if (ignore) {
    // Both rows change together because collides() reads only one of them. Ignoring 3 and 5 clears
    // bit 5 of row 3 and bit 3 of row 5.
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  } else {
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  }
  ++version_;
}

bool PhysicsLayers::ignores_collision(int a, int b) const { return !collides(a, b); }

uint32_t PhysicsLayers::collision_mask(int layer) const {
  return layer >= 0 && layer < kLayerCount ? matrix_[layer] : 0u;
}

void PhysicsLayers::set_collision_mask(int layer, uint32_t mask) {
  if (layer < 0 || layer >= kLayerCount) return;
  // Walks all 32 layers so that the other rows follow: mask 0b101 for layer 1 sets bit 1 in rows 0
  // and 2 and clears it in the rest.
  for (int other = 0; other < kLayerCount; ++other) {
    bool on = mask >> other & 1u;
    if (on) {
      matrix_[layer] |= 1u << other;
      matrix_[other] |= 1u << layer;
    } else {
      matrix_[layer] &= ~(1u << other);
      matrix_[other] &= ~(1u << layer);
    }
  }
  ++version_;
}

void PhysicsLayers::reset() {
  for (auto& n : names_) n.clear();
  names_[kDefaultLayer] = "Default";
  names_[kIgnoreRaycastLayer] = "Ignore Raycast";
  for (auto& row : matrix_) row = kAllLayers;
  ++version_;
}

// ---------------- materials ----------------

PhysicsMaterial2D::PhysicsMaterial2D(std::string name, float friction, float bounciness)
    : name_(std::move(name)),
      friction_(std::max(0.0f, friction)),
      bounciness_(clamp01(bounciness)),
      version_(++detail::g_material_clock) {}

void PhysicsMaterial2D::set_friction(float friction) {
  // A NaN becomes 0 here, since std::max keeps its first argument when the comparison fails.
  friction = std::max(0.0f, friction);
  if (friction == friction_) return;
  friction_ = friction;
  // Moving the shared clock is what makes refresh_materials walk the colliders at all; the
  // equal-value return above spares that walk.
  version_ = ++detail::g_material_clock;
}

void PhysicsMaterial2D::set_bounciness(float bounciness) {
  bounciness = clamp01(bounciness);
  if (bounciness == bounciness_) return;
  bounciness_ = bounciness;
  version_ = ++detail::g_material_clock;
}

// ---------------- contact records ----------------

int Collision2D::contact_count() const {
  // There is no pair in an exit or a trigger call. Otherwise the first touching contact is
  // counted, the same one contact() reads, so the indexes agree.
  if (!pair_) return 0;
  for (b2Contact* c : pair_->contacts)
    if (c->IsTouching()) return c->GetManifold()->pointCount;
  return 0;
}

ContactPoint2D Collision2D::contact(int index) const {
  ContactPoint2D out;
  if (!pair_) return out;
  for (b2Contact* c : pair_->contacts) {
    if (!c->IsTouching()) continue;
    const b2Manifold* m = c->GetManifold();
    if (index < 0 || index >= m->pointCount) return out;
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    // Box2D's normal points from fixture A to fixture B; ours towards the receiver.
    auto* fixture_a_collider = reinterpret_cast<Collider2D*>(c->GetFixtureA()->GetUserData().pointer);
    // Box2D may order the fixtures differently from the pair. With the receiver on fixture A, a
    // normal of (0, 1) points away from it and is turned to (0, -1).
    bool receiver_on_a = fixture_a_collider == (receiver_is_a_ ? pair_->a : pair_->b);
    float sign = receiver_on_a ? -1.0f : 1.0f;
    out.point = {wm.points[index].x, wm.points[index].y};
    out.normal = {wm.normal.x * sign, wm.normal.y * sign};
    out.separation = wm.separations[index];
    out.normal_impulse = m->points[index].normalImpulse;
    out.tangent_impulse = m->points[index].tangentImpulse;
    return out;
  }
  return out;
}

std::vector<ContactPoint2D> Collision2D::contacts() const {
  std::vector<ContactPoint2D> out;
  int n = contact_count();
  for (int i = 0; i < n; ++i) out.push_back(contact(i));
  return out;
}

GameObject* RaycastHit2D::game_object() const { return collider ? &collider->game_object() : nullptr; }

}  // namespace eng
