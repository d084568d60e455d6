#pragma once
// The stage of the drawing tests: a world with the headless renderer at a small frame size, an
// empty scene open, and (unless asked otherwise) a main camera clearing to black.
//
//   struct Stage : test::HeadlessStage { ... };        // 320×180
//   test::HeadlessStage stage(384, 216);                // canvas scale 0.2: 5 units a pixel
//   FrameImage f = stage.frame();                       // one more frame, drawn and read back
#include "engine/app/systems.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace test {

struct HeadlessStage {
  eng::World world;
  eng::Systems systems;
  eng::Camera* camera = nullptr;

  explicit HeadlessStage(int width = 320, int height = 180, bool with_camera = true)
      : systems(world, options(width, height)) {
    world.register_scene("stage", [](eng::Scene&) {});
    world.load_scene("stage");
    world.step(1.0 / 60);
    if (with_camera) {
      eng::GameObject* cam = world.create_object("Main Camera");
      cam->set_tag("MainCamera");
      camera = cam->add_component<eng::Camera>();
      camera->background = {0, 0, 0, 1};
    }
  }

  eng::FrameImage frame() {
    world.step(1.0 / 60);
    systems.draw();
    return systems.read_frame();
  }

 private:
  static eng::SystemsOptions options(int width, int height) {
    eng::SystemsOptions o;
    o.headless_video = true;
    o.width = width;
    o.height = height;
    return o;
  }
};

}  // namespace test
