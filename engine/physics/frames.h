#pragma once
// Where a body's frame lies for an object, and back (inside the physics only).
//
// A Box2D body has a place and an angle, no scale. Its angle is the direction of its object's x
// axis in the world, read off the object's whole transform — so a mirrored object (or one under
// a mirrored parent) turns on screen the way its body turns, not the other way round.
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"

namespace eng::physics_frames {

// The object's whole world transform as an affine map.
Affine2D world_affine(const GameObject& obj);
// `m` followed by the step into the frame of a body at `p` turned by `degrees`: R(−θ)(q − p).
Affine2D into_body(const Affine2D& m, Vec2 p, float degrees);
// The world direction of the object's x axis, degrees.
float object_angle(const GameObject& obj);
// The world angle nearest to `near` (degrees) that points the same way as `degrees`.
float unwrap_near(float degrees, float near);
// Turns the object so that its x axis points at `degrees` in the world.
void set_object_angle(GameObject& obj, float degrees);

}  // namespace eng::physics_frames
