// The empty stage every drawing benchmark starts from: a scene loaded and stepped once, with the
// main camera in it (by default a view of 17.8 × 10 units around the origin).
#pragma once

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace bench {

inline eng::Camera* open_stage(eng::World& world) {
  world.register_scene("bench", [](eng::Scene&) {});
  world.load_scene("bench");
  world.step(1.0 / 60);
  eng::GameObject* cam = world.create_object("Main Camera");
  cam->set_tag("MainCamera");
  return cam->add_component<eng::Camera>();
}

}  // namespace bench
