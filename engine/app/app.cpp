#include "engine/app/app.h"

#include <SDL2/SDL.h>

#include <chrono>

#include "engine/core/log.h"
#include "engine/core/prefs.h"

namespace eng {

namespace {
App* g_app = nullptr;
constexpr double kHeadlessFrame = 1.0 / 60.0;
constexpr double kLongestWindowFrame = 0.25;
}  // namespace

App* App::current() { return g_app; }

App::App(const CommandLine& options) : options_(options) {
  g_app = this;
  headless_ = options.headless;
  if (!headless_ && !open_window()) headless_ = true;
}

App::~App() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (g_app == this) g_app = nullptr;
}

bool App::open_window() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log_warning("No display could be opened ({}); running headless", SDL_GetError());
    return false;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Railhaul", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.window_width,
                             options_.window_height, flags);
  if (!window_) {
    log_warning("No window could be opened ({}); running headless", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    log_warning("No renderer could be created ({}); running headless", SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

void App::quit(int exit_code) {
  exit_code_ = exit_code;
  running_ = false;
}

void App::handle_events() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) quit(0);
  }
}

void App::draw_frame() {
  if (!renderer_) return;
  SDL_SetRenderDrawColor(renderer_, 28, 32, 40, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
}

int App::run(const std::string& first_scene) {
  if (!world_.load_scene(first_scene)) {
    log_error("Cannot start: scene \"{}\" does not exist", first_scene);
    return 2;
  }
  running_ = true;
  int64_t frames = 0;
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  while (running_) {
    if (options_.frames && frames >= *options_.frames) break;
    if (!headless_) handle_events();
    if (!running_) break;
    double dt = kHeadlessFrame;
    if (!headless_) {
      auto now = clock::now();
      dt = std::min(std::chrono::duration<double>(now - last).count(), kLongestWindowFrame);
      last = now;
    }
    world_.step(dt);
    if (!headless_) draw_frame();
    ++frames;
  }
  prefs().flush();
  return exit_code_;
}

}  // namespace eng
