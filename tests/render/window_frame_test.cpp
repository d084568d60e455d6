// A window's frame through SDL's off-screen video driver (no display needed): drawn by the CPU
// and uploaded, or by the renderer into its target texture, the same picture reads back.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <string>

#include "engine/app/systems.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"

namespace {

using namespace eng;

FrameImage draw_in_window(int cpu_frame, bool* opened, bool* cpu) {
#ifdef __SANITIZE_ADDRESS__
  // The GL driver behind SDL's off-screen video keeps a few globals it never frees and is
  // unloaded before the leak check, so they cannot be named in scripts/lsan.supp; what the
  // engine allocates here is freed and leak-checked by the headless tests of the same code.
  __lsan::ScopedDisabler gl_driver_globals;
#endif
  const char* before = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  std::string keep = before ? before : "";
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  VideoOptions vo;
  vo.width = 320;
  vo.height = 180;
  vo.vsync = false;
  vo.cpu_frame = cpu_frame;
  auto video = Video::open_window(vo);
  SDL_SetHint(SDL_HINT_VIDEODRIVER, before ? keep.c_str() : nullptr);
  *opened = video != nullptr;
  if (!video) return {};
  *cpu = video->cpu_frame();
  World world;
  Systems systems(world, {}, std::move(video));
  world.register_scene("w", [](Scene&) {});
  world.load_scene("w");
  world.step(1.0 / 60);
  GameObject* cam = world.create_object("Main Camera");
  cam->set_tag("MainCamera");
  cam->add_component<Camera>()->background = {0, 0, 1, 1};
  auto* sr = world.create_object("box")->add_component<SpriteRenderer>();
  sr->size = {4, 4};
  sr->color = {1, 0.5f, 0, 1};
  world.step(1.0 / 60);
  systems.draw();  // presents too
  systems.draw();
  return systems.read_frame();
}

TEST(WindowFrame, CpuDrawnAndRendererDrawnWindowsShowTheSamePicture) {
  for (int mode : {1, 0}) {
    SCOPED_TRACE(mode ? "CPU frame" : "renderer frame");
    bool opened = false, cpu = false;
    FrameImage f = draw_in_window(mode, &opened, &cpu);
    if (!opened) GTEST_SKIP() << "no off-screen window could be made here";
    EXPECT_EQ(cpu, mode == 1);
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(f.width, 320);
    EXPECT_EQ(f.height, 180);
    Color mid = f.at(160, 90), edge = f.at(5, 5);
    EXPECT_NEAR(mid.r, 1.0f, 0.02f);
    EXPECT_NEAR(mid.g, 0.5f, 0.02f);
    EXPECT_NEAR(mid.b, 0.0f, 0.02f);
    EXPECT_NEAR(edge.b, 1.0f, 0.02f);
    EXPECT_NEAR(edge.r, 0.0f, 0.02f);
  }
}

}  // namespace
