#pragma once
// The stage of the drawing tests: a world with the headless renderer at a small frame size, an
// empty scene open, and (unless asked otherwise) a main camera clearing to black.
//
//   struct Stage : test::HeadlessStage { ... };        // 320×180
//   test::HeadlessStage stage(384, 216);                // canvas scale 0.2: 5 units a pixel
//   FrameImage f = stage.frame();                       // one more frame, drawn and read back
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/systems.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace test {

// A 100×100 SVG sprite holding `shapes`, written to the build folder once per test process
// (ctest runs the cases of a suite side by side, so none reads another's half-written file).
inline std::string write_test_svg(const std::string& name, const std::string& shapes) {
  auto dir = std::filesystem::path(RAILHAUL_BINARY_DIR) / "test_sprites";
  std::filesystem::create_directories(dir);
  auto file = dir / (name + "_" + std::to_string(getpid()) + ".svg");
  std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
                      << shapes << "</svg>";
  return file.string();
}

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
