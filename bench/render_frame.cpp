// A headless frame at 1280×720 with 2,000 sprites (about 29 px each; one in ten rotated, one in
// ten tinted) and 200 UI elements (100 button images, 100 texts): the world's step plus drawing
// the frame.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "bench/bench_stage.h"
#include "engine/app/systems.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/soft_raster.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace {

using namespace eng;

struct Scene2k {
  World world;
  Systems systems;
  // Headless unless given a window.
  explicit Scene2k(std::unique_ptr<Video> window = nullptr)
      : systems(world,
                [&] {
                  SystemsOptions o;
                  o.headless_video = !window;
                  return o;
                }(),
                std::move(window)) {
    log::set_min_level(LogLevel::warning);
    bench::open_stage(world);
    RandomSource rng;
    rng.seed(7);
    const char* sprites[] = {"sprites/ui/crate.svg", "sprites/ui/round.svg", "sprites/ui/panel.svg"};
    for (int i = 0; i < 2000; ++i) {
      GameObject* o = world.create_object("s");
      o->set_position({rng.range(-8.5f, 8.5f), rng.range(-4.8f, 4.8f), 0});
      if (i % 10 == 0) o->set_local_rotation(rng.range(0.0f, 360.0f));
      auto* sr = o->add_component<SpriteRenderer>();
      sr->sprite = sprites[i % 3];
      sr->size = {0.4f, 0.4f};
      if (i % 10 == 5) sr->color = {rng.range(0.5f, 1.0f), rng.range(0.5f, 1.0f), rng.range(0.5f, 1.0f), 1};
      sr->order_in_layer = i % 5;
    }
    GameObject* canvas = world.create_object("Canvas");
    canvas->add_component<Canvas>();
    for (int i = 0; i < 100; ++i) {
      float x = -860.0f + (i % 10) * 190.0f, y = 450.0f - (i / 10) * 100.0f;
      GameObject* b = world.create_object("button", canvas);
      auto* rt = b->add_component<RectTransform>();
      rt->size_delta = {180, 80};
      rt->set_anchored_position({x, y});
      b->add_component<Image>()->sprite = "sprites/ui/button.svg";
      GameObject* t = world.create_object("label", b);
      auto* trt = t->add_component<RectTransform>();
      trt->anchor_min = {0, 0};
      trt->anchor_max = {1, 1};
      trt->size_delta = {0, 0};
      auto* text = t->add_component<Text>();
      text->text = i % 2 ? "Груз " + std::to_string(i) : "Cargo " + std::to_string(i);
      text->font_size = 28;
      text->alignment = TextAnchor::middle_center;
      text->color = {0.1f, 0.1f, 0.1f, 1};
    }
  }
};

// Argument: rasteriser threads (0: as many as the machine offers, up to 8).
void BM_HeadlessFrame2000Sprites200Ui(benchmark::State& state) {
  SoftRaster::set_threads(int(state.range(0)));
  Scene2k s;
  s.world.step(1.0 / 60);
  s.systems.draw();  // caches warm
  for (auto _ : state) {
    s.world.step(1.0 / 60);
    s.systems.draw();
  }
  state.counters["sprites"] = s.systems.graphics()->stats().sprites_drawn;
  state.counters["ui"] = s.systems.graphics()->stats().ui_graphics_drawn;
  state.counters["draw_calls"] = s.systems.graphics()->stats().draw_calls;
}
BENCHMARK(BM_HeadlessFrame2000Sprites200Ui)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same scene through SDL's own software renderer (the path the window's fallback takes).
void BM_HeadlessFrameSdlRenderer(benchmark::State& state) {
  Scene2k s;
  s.systems.graphics()->set_cpu_raster(false);
  s.world.step(1.0 / 60);
  s.systems.draw();
  for (auto _ : state) {
    s.world.step(1.0 / 60);
    s.systems.draw();
  }
}
BENCHMARK(BM_HeadlessFrameSdlRenderer)->Unit(benchmark::kMillisecond);

// The same scene in a window (the SDL renderer with textures; vsync off). Needs a display
// (run under xvfb-run, or skipped).
void BM_WindowFrame2000Sprites200Ui(benchmark::State& state) {
  log::set_min_level(LogLevel::warning);
  VideoOptions vo;
  vo.vsync = false;
  auto window = Video::open_window(vo);
  if (!window) {
    state.SkipWithError("no display");
    return;
  }
  std::string renderer = "?";
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(window->renderer(), &info) == 0) renderer = info.name;
  Scene2k s(std::move(window));
  s.world.step(1.0 / 60);
  s.systems.draw();
  for (auto _ : state) {
    s.world.step(1.0 / 60);
    s.systems.draw();
  }
  state.SetLabel(renderer);
  state.counters["draw_calls"] = s.systems.graphics()->stats().draw_calls;
}
BENCHMARK(BM_WindowFrame2000Sprites200Ui)->Unit(benchmark::kMillisecond);

// The world's step alone: what the frame costs before any drawing.
void BM_Step2000Sprites200Ui(benchmark::State& state) {
  Scene2k s;
  for (auto _ : state) s.world.step(1.0 / 60);
}
BENCHMARK(BM_Step2000Sprites200Ui)->Unit(benchmark::kMillisecond);

// Wrapping one word of N characters (no spaces: a pasted code, a long file name) into a box
// about a dozen characters wide, as a best-fit text does several times a frame.
void BM_WrapLongWord(benchmark::State& state) {
  const std::string word(size_t(state.range(0)), 'W');
  for (auto _ : state) benchmark::DoNotOptimize(Fonts::get().layout(word, FontStyle::regular, 24, 300));
}
BENCHMARK(BM_WrapLongWord)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
