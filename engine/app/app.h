#pragma once
// The frame driver: owns the World and its engine systems, opens the window (or runs
// headless), and runs frames until the player closes the window or --frames is reached.
//
// Headless: no window and no audio device; every frame is exactly 1/60 s of game time and runs
// as fast as the machine allows; a frame is drawn only when something reads it back
// (--screenshot draws the last one). In a window: frames follow the clock (a long stall counts
// as at most 0.25 s), vertical sync and a target frame rate as the game sets them; F11 or
// Alt+Enter toggles fullscreen, F12 saves a screenshot into the data folder's screenshots/,
// and losing focus pauses the game (time scale 0 until focus comes back).
//
// With --script FILE the scripted-input runner (script.h) is ticked after every frame; a
// failed step ends the run with status 3, and a headless run ends with 0 when the script does.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/app/command_line.h"
#include "engine/app/script.h"
#include "engine/app/systems.h"
#include "engine/core/world.h"

union SDL_Event;

namespace eng {

class App {
 public:
  explicit App(const CommandLine& options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  static App* current();

  World& world() { return world_; }
  Systems& systems() { return *systems_; }
  bool headless() const { return headless_; }
  const CommandLine& options() const { return options_; }

  // Loads `first_scene` and runs frames. Returns the process exit code.
  int run(const std::string& first_scene);
  // Ends the loop after the current frame.
  void quit(int exit_code = 0);

  // Frames per second the window aims at (0: as fast as vertical sync or the machine allow).
  void set_target_frame_rate(int fps) { target_fps_ = fps < 0 ? 0 : fps; }
  int target_frame_rate() const { return target_fps_; }
  void set_vsync(bool on);
  bool paused_by_focus() const { return focus_paused_; }

  // What the window does with one SDL event (public for tests of the key and focus rules).
  void handle_event(const SDL_Event& e);
  // A screenshot into the data folder's screenshots/ (the frame last drawn).
  bool save_screenshot();
  // The running script, if any.
  ScriptRunner* script() { return script_.get(); }

 private:
  void handle_events();
  void focus_lost();
  void focus_gained();
  void toggle_fullscreen();
  bool start_script();
  bool write_frame(const std::filesystem::path& file);

  CommandLine options_;
  World world_;
  std::unique_ptr<Systems> systems_;
  bool headless_ = true;
  bool running_ = false;
  int exit_code_ = 0;
  int target_fps_ = 0;
  bool focus_paused_ = false;
  float saved_time_scale_ = 1.0f;
  bool screenshot_requested_ = false;
  std::unique_ptr<ScriptRunner> script_;
};

}  // namespace eng
