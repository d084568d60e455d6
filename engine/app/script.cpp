/*
 * Reads a script of timed steps and plays it into Input. Each line is split into words and parsed
 * to a ScriptStep; the first bad line ends the parse with its file and line number. A ScriptRunner
 * then plays the steps in order: every tick() runs steps until one needs another frame, and
 * run_step() keeps its place in a step through phase_, the two start times and the from_ and to_
 * points. A failed step records its reason and asks the owner to quit through a hook.
 */
#include "engine/app/script.h"

#include <SDL2/SDL_keyboard.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/outside_file.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace eng {

namespace {

// Thrown by the word and step parsers, which do not know where they are in the file;
// parse_script() catches it and adds the file name and line number.
struct LineError {
  std::string text;
};

// The length of the well-formed UTF-8 character of two or more bytes that starts `s`, else 1
// (an ASCII byte or a byte that starts no well-formed character).
size_t utf8_length(std::string_view s) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(0);
  size_t n = 0;
  // The range allowed for the second byte. It is narrower after E0 and F0, which could otherwise
  // encode a character in more bytes than needed, after ED, which would reach the surrogates, and
  // after F4, which would pass U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c >= 0xE0 && c <= 0xEF) n = 3, lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
  else return 1;
  // A character cut off by the end of the text counts as a single bad byte.
  if (s.size() < n) return 1;
  for (size_t k = 1; k < n; ++k)
    if (k == 1 ? (b(k) < lo || b(k) > hi) : (b(k) & 0xC0) != 0x80) return 1;
  return n;
}

// A message quotes words of the script file, which may hold anything: control bytes and bytes
// that are not UTF-8 are shown as \xNN and a very long message is cut, so the terminal and the
// log stay readable.
std::string printable(std::string_view message) {
  constexpr size_t kMaxBytes = 400;
  std::string out;
  size_t i = 0;
  while (i < message.size()) {
    // Tested before each character, so none is split: from 399 bytes a four-byte one still fits,
    // giving 403 before the dots.
    if (out.size() >= kMaxBytes) {
      out += "...";
      break;
    }
    const unsigned char c = static_cast<unsigned char>(message[i]);
    const size_t n = utf8_length(message.substr(i));
    if (n > 1) {
      out.append(message.substr(i, n));
      i += n;
      continue;
    }
    if (c < 0x20 || c >= 0x7f) out += fmt::format("\\x{:02x}", c);
    else out += char(c);
    ++i;
  }
  return out;
}

// Splits a line into words; "double quotes" keep blanks in a word; # starts a comment.
bool tokenize(std::string_view line, std::vector<std::string>& out, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    // The carriage return counts as a blank, so files with CRLF line ends parse the same.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Only at the start of a word: "Row#2" stays one word.
    if (c == '#') break;
    std::string word;
    // A quote counts only where a word starts, so a"b c" splits into two words. Two quotes with
    // nothing between them give an empty word.
    if (c == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) {
        error = "a quoted name is not closed";
        return false;
      }
      word = std::string(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    }
    out.push_back(std::move(word));
  }
  return true;
}

bool parse_number(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // strtod stops at the first character it cannot use, so the end must be the end of the text:
  // "3s" fails. Infinity, NaN and values too large for a double are refused as well.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool parse_point(const std::string& s, Vec2& out) {
  auto comma = s.find(',');
  if (comma == std::string::npos) return false;
  double x = 0, y = 0;
  if (!parse_number(s.substr(0, comma), x) || !parse_number(s.substr(comma + 1), y)) return false;
  out = {float(x), float(y)};
  return true;
}

// A word counts as a point only if both halves parse: "640,360" is a point, while "640,abc" is
// taken as an object name.
ScriptTarget target_of(const std::string& word) {
  ScriptTarget t;
  Vec2 p;
  if (parse_point(word, p)) t.point = p;
  else t.object = word;
  return t;
}

double seconds_of(const std::string& word, const char* what) {
  double v = 0;
  if (!parse_number(word, v) || v < 0 || v > ScriptStep::kMaxSeconds)
    throw LineError{fmt::format("{} needs a number of seconds from 0 to {}, not \"{}\"", what, ScriptStep::kMaxSeconds, word)};
  return v;
}

SDL_Scancode key_of(const std::string& word) {
  SDL_Scancode k = SDL_GetScancodeFromName(word.c_str());
  if (k == SDL_SCANCODE_UNKNOWN) throw LineError{"unknown key \"" + word + "\" (key names as SDL spells them: A, Space, Left, Escape, Return…)"};
  return k;
}

// Reads an optional trailing "within SECONDS" starting at word i; returns the words used.
size_t read_within(const std::vector<std::string>& w, size_t i, ScriptStep& s) {
  // Without "within" the step keeps the timeout it was created with.
  if (i >= w.size()) return 0;
  if (w[i] != "within") throw LineError{"unexpected \"" + w[i] + "\" (expected \"within SECONDS\" or the end of the line)"};
  if (i + 1 >= w.size()) throw LineError{"\"within\" needs a number of seconds"};
  s.timeout = seconds_of(w[i + 1], "within");
  return 2;
}

// The limits include the command word itself, so "click" with its target is 2. This check is what
// makes the callers' fixed indexes into w valid.
void expect_words(const std::vector<std::string>& w, size_t min, size_t max, const char* usage) {
  if (w.size() < min || w.size() > max) throw LineError{std::string("usage: ") + usage};
}

ScriptStep parse_step(const std::vector<std::string>& w) {
  ScriptStep s;
  // Needs at least one word; parse_script() skips blank and comment lines before calling.
  const std::string& cmd = w[0];
  if (cmd == "wait") {
    expect_words(w, 2, 3, "wait SECONDS [real]");
    s.op = ScriptOp::wait;
    s.seconds = seconds_of(w[1], "wait");
    if (w.size() == 3) {
      if (w[2] != "real" && w[2] != "game") throw LineError{"wait takes \"real\" or \"game\" after the seconds, not \"" + w[2] + "\""};
      s.real_time = w[2] == "real";
    }
  } else if (cmd == "click") {
    expect_words(w, 2, 4, "click TARGET [within SECONDS]");
    s.op = ScriptOp::click;
    s.target = target_of(w[1]);
    read_within(w, 2, s);
  } else if (cmd == "hold") {
    expect_words(w, 3, 5, "hold TARGET SECONDS [within SECONDS]");
    s.op = ScriptOp::hold;
    s.target = target_of(w[1]);
    s.seconds = seconds_of(w[2], "hold");
    read_within(w, 3, s);
  } else if (cmd == "drag") {
    expect_words(w, 4, 5, "drag FROM (to TO | by DX,DY) [SECONDS]");
    s.op = ScriptOp::drag;
    s.target = target_of(w[1]);
    if (w[2] == "to") {
      s.to = target_of(w[3]);
    } else if (w[2] == "by") {
      Vec2 d;
      if (!parse_point(w[3], d)) throw LineError{"drag by needs an offset DX,DY in pixels, not \"" + w[3] + "\""};
      s.by = d;
    } else {
      throw LineError{"drag needs \"to TARGET\" or \"by DX,DY\" after where it starts"};
    }
    // A drag without a duration takes a quarter of a second.
    s.seconds = w.size() == 5 ? seconds_of(w[4], "drag") : 0.25;
  } else if (cmd == "key" || cmd == "key_down" || cmd == "key_up") {
    // The joined usage text is a temporary that lives until the call returns, which is long enough
    // for the pointer.
    expect_words(w, 2, 2, (cmd + " NAME").c_str());
    s.op = cmd == "key" ? ScriptOp::key_press : (cmd == "key_down" ? ScriptOp::key_down : ScriptOp::key_up);
    s.key = key_of(w[1]);
  } else if (cmd == "key_hold") {
    expect_words(w, 3, 3, "key_hold NAME SECONDS");
    s.op = ScriptOp::key_hold;
    s.key = key_of(w[1]);
    s.seconds = seconds_of(w[2], "key_hold");
  } else if (cmd == "wheel") {
    expect_words(w, 2, 4, "wheel AMOUNT [at TARGET]");
    s.op = ScriptOp::wheel;
    double amount = 0;
    if (!parse_number(w[1], amount)) throw LineError{"wheel needs a number of notches, not \"" + w[1] + "\""};
    s.amount = float(amount);
    if (w.size() >= 3) {
      // Three words means "at" without a target, which the range check above lets through.
      if (w[2] != "at" || w.size() != 4) throw LineError{"usage: wheel AMOUNT [at TARGET]"};
      s.target = target_of(w[3]);
    }
  } else if (cmd == "expect_scene") {
    expect_words(w, 2, 4, "expect_scene NAME [within SECONDS]");
    s.op = ScriptOp::expect_scene;
    s.name = w[1];
    read_within(w, 2, s);
  } else if (cmd == "expect_object") {
    expect_words(w, 2, 4, "expect_object TARGET [within SECONDS]");
    s.op = ScriptOp::expect_object;
    s.target = target_of(w[1]);
    if (s.target.point) throw LineError{"expect_object needs an object name or path, not a point"};
    read_within(w, 2, s);
  } else if (cmd == "screenshot") {
    expect_words(w, 2, 2, "screenshot FILE.png");
    s.op = ScriptOp::screenshot;
    s.name = w[1];
    std::filesystem::path p(s.name);
    if (s.name.size() < 5 || p.extension() != ".png") throw LineError{"screenshot needs a file name ending in .png, not \"" + s.name + "\""};
    // Compared part by part, so "../a.png" is refused but "a..b.png" is fine.
    for (const auto& part : p)
      if (part == "..") throw LineError{"screenshot file names may not climb out with \"..\""};
  } else if (cmd == "quit") {
    expect_words(w, 1, 2, "quit [CODE]");
    s.op = ScriptOp::quit;
    if (w.size() == 2) {
      double code = 0;
      // The number is read as a double, so the floor test is needed to turn away 2.5.
      if (!parse_number(w[1], code) || code < 0 || code > 255 || code != std::floor(code))
        throw LineError{"quit needs an exit status from 0 to 255, not \"" + w[1] + "\""};
      s.exit_code = int(code);
    }
  } else {
    throw LineError{"unknown step \"" + cmd + "\""};
  }
  return s;
}

std::string describe(const ScriptTarget& t) {
  if (t.point) return fmt::format("point {},{}", t.point->x, t.point->y);
  return "\"" + t.object + "\"";
}

}  // namespace

ScriptParse parse_script(std::string_view text, const std::string& file_name) {
  ScriptParse r;
  r.script.file = file_name;
  int line_no = 0;
  size_t pos = 0;
  // The loop includes pos == size, so empty text and the piece after a final newline count as one
  // blank line. For "wait 1\nquit" pos goes 0, 7, 12, and 12 is past the size of 11.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++line_no;
    std::vector<std::string> words;
    std::string error;
    if (!tokenize(line, words, error)) {
      r.error = printable(fmt::format("{}:{}: {}", file_name, line_no, error));
      return r;
    }
    if (words.empty()) continue;
    try {
      ScriptStep s = parse_step(words);
      s.line = line_no;
      // Rebuilt from the words for log and failure messages: blanks shrink to one, and quotes and
      // comments are gone.
      for (size_t i = 0; i < words.size(); ++i) s.source += (i ? " " : "") + words[i];
      r.script.steps.push_back(std::move(s));
    } catch (const LineError& e) {
      r.error = printable(fmt::format("{}:{}: {}", file_name, line_no, e.text));
      return r;
    }
  }
  return r;
}

ScriptParse load_script(const std::filesystem::path& file) {
  ScriptParse r;
  // The read is limited to kMaxScriptBytes. A refused file gets its reason into the message; other
  // failures get a general one.
  outside::FileText read = outside::read_file(file, outside::kMaxScriptBytes, "Script file");
  if (!read.ok()) {
    r.error = printable(file.string() + ": " +
                        (read.refused() ? "cannot be read as a script file: " + read.problem : "cannot read the script file"));
    return r;
  }
  return parse_script(read.text, file.string());
}

// ---------------- running ----------------

ScriptRunner::ScriptRunner(Script script, World& world, Input& input, ScriptHooks hooks)
    : script_(std::move(script)), world_(world), input_(input), hooks_(std::move(hooks)) {}

double ScriptRunner::game_now() const { return world_.time().time; }
double ScriptRunner::real_now() const { return world_.time().unscaled_time; }

// A bare name is looked up in the whole world. In a path the first part is found that way and the
// rest below it: "Canvas/Panel/Start" finds "Canvas", then asks it for "Panel/Start".
GameObject* ScriptRunner::find_object(World& world, std::string_view name_or_path) {
  if (name_or_path.empty()) return nullptr;
  size_t slash = name_or_path.find('/');
  if (slash == std::string_view::npos) return world.find(name_or_path);
  GameObject* root = world.find(name_or_path.substr(0, slash));
  if (!root) return nullptr;
  GameObject* o = root->find(name_or_path.substr(slash + 1));
  // The path lookup can end at an inactive object, which a script must treat as absent.
  return o && o->active_in_hierarchy() ? o : nullptr;
}

// Gives the point in screen pixels, or nothing when the object is absent or, for one without a
// RectTransform, there is no main camera. It is worked out anew at each call, so a target that
// moves is met where it is now.
std::optional<Vec2> ScriptRunner::locate(World& world, const ScriptTarget& target) {
  if (target.point) return target.point;
  GameObject* o = find_object(world, target.object);
  if (!o) return std::nullopt;
  if (auto* rt = o->get_component<RectTransform>()) {
    // The layout is brought up to date first, as the rectangle is read right after. The result is
    // its centre: x 100 and width 50 give 125.
    ui::rebuild_layout(o->root());
    Rect r = rt->screen_rect();
    return Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  }
  if (Camera* cam = Camera::main()) return cam->world_to_screen(o->position());
  return std::nullopt;
}

void ScriptRunner::fail(const ScriptStep& step, const std::string& why) {
  // next_ counts from 0, so the message adds 1. It still points at this step because tick() moves
  // on only after success.
  failure_ =
      printable(fmt::format("script {}:{}: step {} \"{}\" failed: {}", script_.file, step.line, next_ + 1, step.source, why));
  log_error("{}", failure_);
  if (hooks_.quit) hooks_.quit(kFailureExitCode);
}

void ScriptRunner::tick() {
  // Steps that finish at once run together in one frame: two expect steps that already hold pass
  // in the same tick.
  while (!finished()) {
    ScriptStep& step = script_.steps[next_];
    if (!started_) {
      // Both clocks start when the step is first tried, not when the script was loaded.
      started_ = true;
      phase_ = 0;
      game_start_ = game_now();
      real_start_ = real_now();
      log_info("script: line {}: {}", step.line, printable(step.source));
    }
    // False means the same step goes on in the next tick, with started_ still set so its clocks
    // and phase are kept.
    if (!run_step(step)) return;
    // A failing step may also return true, so failure is tested before moving on.
    if (failed()) return;
    started_ = false;
    ++next_;
    if (step.op == ScriptOp::quit) {
      // Jumps past the remaining steps, so nothing after quit is played.
      next_ = script_.steps.size();
      return;
    }
  }
}

bool ScriptRunner::run_step(ScriptStep& step) {
  // Sixty steps of 1/60 s can add up to slightly less than 1; without this margin "wait 1" could
  // take a frame more.
  constexpr double kEps = 1e-6;
  const double game_elapsed = game_now() - game_start_;
  const double real_elapsed = real_now() - real_start_;
  // Timeouts count unscaled time, so a step still gives up while the time scale is 0.
  auto timed_out = [&] { return real_elapsed > step.timeout + kEps; };
  // False means either not there yet or just failed. Callers return failed(), which keeps the step
  // waiting in the first case and lets tick() stop in the second.
  auto locate_or_wait = [&](const ScriptTarget& t, Vec2& out) -> bool {
    if (auto p = locate(world_, t)) {
      out = *p;
      return true;
    }
    if (timed_out()) fail(step, fmt::format("{} is not on screen after {} s", describe(t), step.timeout));
    return false;
  };

  switch (step.op) {
    case ScriptOp::wait:
      return (step.real_time ? real_elapsed : game_elapsed) + kEps >= step.seconds;

    case ScriptOp::click:
      if (!locate_or_wait(step.target, from_)) return failed();
      input_.inject_click(from_);
      return true;

    case ScriptOp::hold:
      if (phase_ == 0) {
        if (!locate_or_wait(step.target, from_)) return failed();
        input_.inject_pointer_down(0, from_);
        // The hold is timed from the press, so time spent waiting for the target does not shorten
        // it. game_elapsed above was taken from the old start, hence the return until the next
        // tick.
        game_start_ = game_now();
        phase_ = 1;
        return false;
      }
      if (game_elapsed + kEps < step.seconds) return false;
      input_.inject_pointer_up(0, from_);
      return true;

    case ScriptOp::drag: {
      if (phase_ == 0) {
        if (!locate_or_wait(step.target, from_)) return failed();
        if (step.by) {
          // Both ends are settled before the press, so a missing destination leaves no pointer
          // down.
          to_ = from_ + *step.by;
        } else if (!locate_or_wait(step.to, to_)) {
          return failed();
        }
        input_.inject_pointer_down(0, from_);
        game_start_ = game_now();
        phase_ = 1;
        return false;
      }
      // For 0.25 s, 0.1 s in, t is 0.4: from 100,100 to 200,100 the pointer is at 140,100. A
      // duration of 0 goes straight to the end and avoids the division.
      float t = step.seconds <= 0 ? 1.0f : float(std::min(1.0, game_elapsed / step.seconds));
      input_.inject_pointer_move(0, from_ + (to_ - from_) * t);
      if (t < 1.0f) return false;
      // The last move above had t at 1, so the pointer is already at the end when it is released.
      input_.inject_pointer_up(0, to_);
      return true;
    }

    case ScriptOp::key_press:
      // Down in one tick and up in the next, so a world step in between sees the key held.
      if (phase_ == 0) {
        input_.inject_key(step.key, true);
        phase_ = 1;
        return false;
      }
      input_.inject_key(step.key, false);
      return true;

    case ScriptOp::key_down:
      // The key stays down across later steps until the script releases it.
      input_.inject_key(step.key, true);
      return true;

    case ScriptOp::key_up:
      input_.inject_key(step.key, false);
      return true;

    case ScriptOp::key_hold:
      if (phase_ == 0) {
        input_.inject_key(step.key, true);
        phase_ = 1;
        return false;
      }
      if (game_elapsed + kEps < step.seconds) return false;
      input_.inject_key(step.key, false);
      return true;

    case ScriptOp::wheel:
      // The pointer moves over the target first (the wheel acts where the pointer is), then
      // the wheel turns in the next frame.
      if (phase_ == 0) {
        // With no target given, the wheel turns wherever the pointer already is.
        if (!step.target.object.empty() || step.target.point) {
          if (!locate_or_wait(step.target, from_)) return failed();
          input_.inject_pointer_move(0, from_);
        }
        phase_ = 1;
        return false;
      }
      input_.inject_wheel(step.amount);
      return true;

    case ScriptOp::expect_scene: {
      std::string active = world_.active_scene_name();
      // The scene is compared before the timeout, so a change in the very last frame still passes.
      if (active == step.name) return true;
      if (timed_out()) {
        fail(step, fmt::format("the active scene is \"{}\" after {} s, expected \"{}\"", active, step.timeout, step.name));
        return true;
      }
      return false;
    }

    case ScriptOp::expect_object:
      if (find_object(world_, step.target.object)) return true;
      if (timed_out()) {
        fail(step, fmt::format("no active object {} after {} s", describe(step.target), step.timeout));
        return true;
      }
      return false;

    case ScriptOp::screenshot: {
      // One frame later: what was made this frame (a scene just opened) is drawn from its
      // first update on.
      if (phase_ == 0) {
        phase_ = 1;
        return false;
      }
      std::filesystem::path file(step.name);
      // A relative name goes under the hook's folder; an absolute one is used as it is.
      if (file.is_relative()) file = hooks_.screenshot_dir / file;
      // With ec the call does not throw; a folder that could not be made shows up when the write
      // fails.
      std::error_code ec;
      if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
      // A runner without a screenshot hook fails the step.
      if (!hooks_.screenshot || !hooks_.screenshot(file)) {
        fail(step, "the screenshot " + file.string() + " could not be written");
        return true;
      }
      log_info("script: screenshot {}", file.string());
      return true;
    }

    case ScriptOp::quit:
      if (hooks_.quit) hooks_.quit(step.exit_code);
      return true;
  }
  return true;
}

}  // namespace eng
