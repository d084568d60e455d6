#pragma once
// The frame driver: owns the World, opens the window (or runs headless), and runs frames until
// the player closes the window or --frames is reached.
//
// Headless: no window and no audio device; every frame is exactly 1/60 s of game time and runs
// as fast as the machine allows. In a window: frames follow the clock (a long stall counts as
// at most 0.25 s).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/app/command_line.h"
#include "engine/core/world.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class App {
 public:
  explicit App(const CommandLine& options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  static App* current();

  World& world() { return world_; }
  bool headless() const { return headless_; }
  const CommandLine& options() const { return options_; }

  // Loads `first_scene` and runs frames. Returns the process exit code.
  int run(const std::string& first_scene);
  // Ends the loop after the current frame.
  void quit(int exit_code = 0);

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  bool open_window();
  void handle_events();
  void draw_frame();

  CommandLine options_;
  World world_;
  bool headless_ = true;
  bool running_ = false;
  int exit_code_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace eng
