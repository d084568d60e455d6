/*
 * Ties a World and its Systems to a frame loop. The constructor settles on a window or a headless
 * run; run() then loads the script and the first scene and repeats events, world step, drawing and
 * script tick until running_ turns false or the frame limit is met. Window events and script hooks
 * both stop it through quit(), which only stores the exit code and clears running_. F12 likewise
 * only leaves a flag, which the loop serves once the frame is drawn.
 */
#include "engine/app/app.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/input/input.h"
#include "engine/services/analytics.h"

namespace eng {

namespace {
// Null before an App exists; a later App takes the place over, and the destructor clears it only
// if it still points to that App.
App* g_app = nullptr;
constexpr double kHeadlessFrame = 1.0 / 60.0;
constexpr double kLongestWindowFrame = 0.25;
}  // namespace

App* App::current() { return g_app; }

App::App(const CommandLine& options) : options_(options) {
  g_app = this;
  headless_ = options.headless;
  std::unique_ptr<Video> video;
  if (!headless_) {
    VideoOptions vo;
    vo.width = options.window_width;
    vo.height = options.window_height;
    vo.fullscreen = options.fullscreen;
    video = Video::open_window(vo);
    // If no window can be opened, the run goes on headless: video stays null, no audio device is
    // asked for, and run() uses the fixed step.
    if (!video) headless_ = true;
  }
  SystemsOptions so;
  so.width = options.window_width;
  so.height = options.window_height;
  so.audio_device = !headless_;
  systems_ = std::make_unique<Systems>(world_, so, std::move(video));
}

App::~App() {
  // Systems was built on world_, so it goes first, while world_ and current() are still valid.
  systems_.reset();
  if (g_app == this) g_app = nullptr;
}

void App::quit(int exit_code) {
  exit_code_ = exit_code;
  running_ = false;
}

void App::set_vsync(bool on) {
  if (Video* v = systems_->video()) v->set_vsync(on);
}

void App::focus_lost() {
  // A second loss without a gain in between would save the 0 set below as the scale, and
  // focus_gained() would then leave the game frozen.
  if (focus_paused_) return;
  focus_paused_ = true;
  saved_time_scale_ = world_.time().time_scale;
  world_.time().time_scale = 0.0f;
  input().reset();
  log_info("Window lost focus: game paused");
}

void App::focus_gained() {
  if (!focus_paused_) return;
  focus_paused_ = false;
  world_.time().time_scale = saved_time_scale_;
  log_info("Window has focus again: game resumed");
}

void App::toggle_fullscreen() {
  if (Video* v = systems_->video()) v->set_fullscreen(!v->fullscreen());
}

bool App::save_screenshot() {
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  auto dir = paths::data_dir() / "screenshots";
  auto file = dir / (std::string("railhaul-") + stamp + ".png");
  // Shots within the same second share a stamp, so the second file gets "-2", the third "-3", up
  // to "-99".
  for (int i = 2; std::filesystem::exists(file) && i < 100; ++i)
    file = dir / (std::string("railhaul-") + stamp + "-" + std::to_string(i) + ".png");
  return systems_->save_png(file);
}

void App::handle_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit(0);
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focus_lost();
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focus_gained();
      return;
    case SDL_KEYDOWN: {
      // The driver's own keys; a held key's repeats do nothing.
      SDL_Keycode k = e.key.keysym.sym;
      bool alt_enter = (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
      // Both shortcuts return here, so input() never sees them; Return without Alt goes on to the
      // game.
      if (k == SDLK_F11 || alt_enter) {
        if (!e.key.repeat) toggle_fullscreen();
        return;
      }
      if (k == SDLK_F12) {
        if (!e.key.repeat) screenshot_requested_ = true;
        return;
      }
      break;
    }
    default:
      break;
  }
  // Without a video, positions pass through unchanged and the size comes from screen_size().
  Video* v = systems_->video();
  input().handle_sdl_event(
      e, [v](Vec2 p) { return v ? v->window_to_frame(p) : p; }, v ? v->window_size() : screen_size());
}

void App::handle_events() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle_event(e);
}

bool App::write_frame(const std::filesystem::path& file) {
  // Headless draws only when a frame is read back: this one.
  if (headless_) {
    // A headless run starts without a video, so one must be there before the draw.
    systems_->ensure_video(options_.window_width, options_.window_height);
    systems_->draw();
  }
  return systems_->save_png(file);
}

bool App::start_script() {
  if (!options_.script) return true;
  ScriptParse parsed = load_script(*options_.script);
  if (!parsed.error.empty()) {
    log_error("Script not run: {}", parsed.error);  // the log reaches standard error too
    return false;
  }
  ScriptHooks hooks;
  hooks.screenshot = [this](const std::filesystem::path& file) { return write_frame(file); };
  hooks.quit = [this](int code) { quit(code); };
  hooks.screenshot_dir = paths::data_dir() / "screenshots";
  // The steps are counted here because the next line moves parsed.script away.
  log_info("Script {}: {} steps", *options_.script, parsed.script.steps.size());
  script_ = std::make_unique<ScriptRunner>(std::move(parsed.script), world_, input(), std::move(hooks));
  return true;
}

int App::run(const std::string& first_scene) {
  if (!start_script()) return 2;
  if (!world_.load_scene(first_scene)) {
    log_error("Cannot start: scene \"{}\" does not exist", first_scene);
    return 2;
  }
  running_ = true;
  int64_t frames = 0;
  // Events go to disk every few seconds, not only at exit: a crash loses at most those seconds.
  constexpr double kAnalyticsFlushEvery = 2.0;
  double analytics_flushed_at = world_.time().unscaled_time;
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  while (running_) {
    // Tested before the step, so --frames 3 gives three steps and --frames 0 gives none.
    if (options_.frames && frames >= *options_.frames) break;
    auto frame_start = clock::now();
    if (!headless_) handle_events();
    if (!running_) break;
    double dt = kHeadlessFrame;
    if (!headless_) {
      auto now = clock::now();
      // After a 2 s stall dt is 0.25, yet last still moves to now: the other 1.75 s are dropped,
      // not caught up in later frames.
      dt = std::min(std::chrono::duration<double>(now - last).count(), kLongestWindowFrame);
      last = now;
    }
    world_.step(dt);
    if (!headless_) {
      systems_->draw();
      if (screenshot_requested_) {
        screenshot_requested_ = false;
        save_screenshot();
      }
      if (target_fps_ > 0) {
        // At 50 frames per second the budget is 20 ms, so a frame that took 12 ms for events, step
        // and drawing sleeps 8 ms; one over budget does not sleep.
        auto budget = std::chrono::duration<double>(1.0 / target_fps_);
        auto spent = clock::now() - frame_start;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
      }
    }
    // Ticking after the step leaves injected input for the next one. A script's own quit or
    // failure has already cleared running_, so the quit(0) below cannot replace its code: "quit 7"
    // still returns 7.
    if (script_) {
      if (!script_->finished()) script_->tick();
      // Also a script with no steps at all: a headless run has nothing else to end it.
      if (script_->finished() && !script_->failed() && headless_ && running_) {
        log_info("Script finished");
        quit(0);
      }
    }
    if (world_.time().unscaled_time - analytics_flushed_at >= kAnalyticsFlushEvery) {
      analytics().flush();
      analytics_flushed_at = world_.time().unscaled_time;
    }
    ++frames;
  }
  if (options_.screenshot) {
    // Headless draws only this one frame: the state after the last step.
    if (!write_frame(*options_.screenshot)) {
      log_error("Screenshot {} could not be written", *options_.screenshot);
      // A code set earlier, such as 3 from a failed script, is kept.
      if (exit_code_ == 0) exit_code_ = 1;
    }
  }
  prefs().flush();
  analytics().flush();
  return exit_code_;
}

}  // namespace eng
