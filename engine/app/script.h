#pragma once
// Scripted input: a text file of timed steps that drives the running game (end-to-end tests,
// demonstrations). The format is described in docs/script.md; in short, one step a line:
//
//   wait SECONDS [real]                      game seconds (or real seconds)
//   click TARGET [within SECONDS]            press and release on a UI element or object
//   hold TARGET SECONDS [within SECONDS]     press, keep pressed for game SECONDS, release
//   drag FROM (to TO | by DX,DY) [SECONDS]   press, move, release
//   key NAME | key_down NAME | key_up NAME | key_hold NAME SECONDS
//   expect_scene NAME [within SECONDS]       the active scene must become NAME
//   expect_object TARGET [within SECONDS]    an active object must appear
//   screenshot FILE.png                      the next frame; relative names go below screenshots/ of the data folder
//   quit [CODE]
//
// TARGET is an object name or a path "root/child/…" of names, looked up among the active
// objects of the open scenes (kept ones included); a point of the frame is written X,Y (pixels,
// origin top left). Time-outs run in real time, so a paused game still fails them. The runner
// is ticked by the frame driver once after every frame.
#include <SDL2/SDL_scancode.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class World;
class Input;
class GameObject;

enum class ScriptOp { wait, click, hold, drag, key_press, key_down, key_up, key_hold, wheel, expect_scene, expect_object, screenshot, quit };

// An object to find, or a fixed frame point.
struct ScriptTarget {
  std::string object;
  std::optional<Vec2> point;
};

struct ScriptStep {
  // The longest wait, hold, drag or time-out a step may ask for (one hour).
  static constexpr double kMaxSeconds = 3600.0;

  ScriptOp op = ScriptOp::wait;
  int line = 0;          // 1-based line in the file
  std::string source;    // the step as written (comments and blanks trimmed)
  double seconds = 0.0;  // wait, hold, drag and key_hold length
  bool real_time = false;  // wait in real seconds
  double timeout = 10.0;   // real seconds for click/hold/drag targets and the expectations
  ScriptTarget target;   // click, hold, drag (from), expect_object
  ScriptTarget to;       // drag to (object or point)
  std::optional<Vec2> by;  // drag by an offset
  SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
  std::string name;      // scene, screenshot file
  int exit_code = 0;     // quit
  float amount = 0;      // wheel notches (SDL counts one per notch)
};

struct Script {
  std::string file;  // shown in messages
  std::vector<ScriptStep> steps;
};

struct ScriptParse {
  Script script;
  std::string error;  // empty on success; else "FILE:LINE: what is wrong"
};

ScriptParse parse_script(std::string_view text, const std::string& file_name = "script");
ScriptParse load_script(const std::filesystem::path& file);

// What a running script needs from the program around it.
struct ScriptHooks {
  // Writes the current frame to `file` (already resolved); false when it could not.
  std::function<bool(const std::filesystem::path& file)> screenshot;
  // Ends the run with this status.
  std::function<void(int code)> quit;
  // Where relative screenshot names go (the data folder's screenshots/ in the game).
  std::filesystem::path screenshot_dir;
};

class ScriptRunner {
 public:
  // Exit status of a run whose script failed.
  static constexpr int kFailureExitCode = 3;

  ScriptRunner(Script script, World& world, Input& input, ScriptHooks hooks);

  // Runs the steps that are due; call once after every frame.
  void tick();

  bool finished() const { return next_ >= script_.steps.size() || failed(); }
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }
  size_t current_step() const { return next_; }

  // Where a target is on the frame (pixels, y down); nullopt when it is not there.
  static std::optional<Vec2> locate(World& world, const ScriptTarget& target);
  static GameObject* find_object(World& world, std::string_view name_or_path);

 private:
  // Runs one tick of the current step; true when the step is over.
  bool run_step(ScriptStep& step);
  void fail(const ScriptStep& step, const std::string& why);
  double game_now() const;
  double real_now() const;

  Script script_;
  World& world_;
  Input& input_;
  ScriptHooks hooks_;
  size_t next_ = 0;
  std::string failure_;
  // State of the step in progress.
  bool started_ = false;
  int phase_ = 0;
  double game_start_ = 0.0, real_start_ = 0.0;
  Vec2 from_, to_;
};

}  // namespace eng
