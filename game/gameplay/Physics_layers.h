#pragma once
// The game's table of physics layers: the names GameObject::layer indexes and which pairs
// collide. One table for the whole program, set once at start-up (setup_physics_layers) and by
// tests and tools that build scenes with bodies.
//
//   0 Default, 2 Ignore Raycast (the engine's own)
//   8  ground    rails, hills, bridges: what wheels stand on and what the wheel probe sees
//   9  Train     every collider of a locomotive (body, wheels, tanks)
//   10 TrainCar  every collider of a car
//   11 Cargo     cargo pieces with physics (loading scene)
//   12 Trigger   station zones, slope zones, speed-limit zones and other sensors
// A train never collides with itself: Train and TrainCar ignore each other and themselves (the
// spring joints hold the train together). Triggers touch only the train and the cars.
// Other areas add their layers here (13 and up).
#include <cstdint>

namespace rh {

inline constexpr int kLayerGround = 8;
inline constexpr int kLayerTrain = 9;
inline constexpr int kLayerTrainCar = 10;
inline constexpr int kLayerCargo = 11;
inline constexpr int kLayerTrigger = 12;

// Names the layers and sets the collision matrix (idempotent).
void setup_physics_layers();
// The mask of the ground probe of the wheels (the "ground" layer).
uint32_t ground_mask();

}  // namespace rh
