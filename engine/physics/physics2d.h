#pragma once
// The engine's 2D physics in one include: bodies, colliders, joints, layers, queries.
#include "engine/physics/collider2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
