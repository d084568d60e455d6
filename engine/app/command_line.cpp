/*
 * Turns the argument list into a CommandLine, walking it once from left to right. The first fault
 * stops the walk and is returned as error, with the options read before it still filled in, so a
 * caller has to look at error first. A repeated option overwrites its earlier value, and --help
 * only sets a flag, so a bad option after it is still reported.
 */
#include "engine/app/command_line.h"

#include <charconv>

namespace eng {

namespace {

template <class T>
bool parse_number(const std::string& text, T& out) {
  // from_chars takes no leading blank or plus sign and reports overflow.
  if (text.empty()) return false;
  auto res = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used up, so "12x" fails although 12 was read. For an unsigned T, "-1"
  // fails too.
  return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

}  // namespace

std::string usage_text() {
  return "usage: railhaul [options]\n"
         "  --headless            run without a window or audio device, 1/60 s of game time per frame\n"
         "  --frames N            exit with status 0 after N frames\n"
         "  --data-dir DIR        where settings, saves and logs go\n"
         "                        (default: $XDG_DATA_HOME/railhaul or ~/.local/share/railhaul)\n"
         "  --seed N              seed the random source (reproducible headless runs)\n"
         "  --scene NAME          start in scene NAME instead of \"Splash\"\n"
         "  --screenshot FILE.png write the last frame as PNG when exiting\n"
         "  --window WxH          window size (default 1280x720)\n"
         "  --fullscreen          start fullscreen (F11 or Alt+Enter toggles)\n"
         "  --script FILE         drive the game by the timed steps in FILE (see docs/script.md);\n"
         "                        a failed step exits with status 3\n"
         "  --help                show this text\n"
         "  --version             show the version\n";
}

ParseResult parse_command_line(const std::vector<std::string>& args) {
  ParseResult r;
  CommandLine& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves the loop's own i past the value, so the value is not read as an option next time
    // round. It is taken even if it starts with dashes.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) {
        r.error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--frames") {
      if (!value(v)) return r;
      int64_t n = 0;
      if (!parse_number(v, n) || n < 0) {
        r.error = "option --frames needs a whole number of frames, not \"" + v + "\"";
        return r;
      }
      o.frames = n;
    } else if (a == "--data-dir") {
      if (!value(v)) return r;
      if (v.empty()) {
        r.error = "option --data-dir needs a folder";
        return r;
      }
      o.data_dir = v;
    } else if (a == "--seed") {
      if (!value(v)) return r;
      uint32_t n = 0;
      if (!parse_number(v, n)) {
        r.error = "option --seed needs a whole number from 0 to 4294967295, not \"" + v + "\"";
        return r;
      }
      o.seed = n;
    } else if (a == "--scene") {
      if (!value(v)) return r;
      o.scene = v;
    } else if (a == "--screenshot") {
      if (!value(v)) return r;
      // Five characters is the least that leaves a name before the ending: "a.png" passes, ".png"
      // does not. Capitals in the ending are refused.
      if (v.size() < 5 || v.substr(v.size() - 4) != ".png") {
        r.error = "option --screenshot needs a file name ending in .png, not \"" + v + "\"";
        return r;
      }
      o.screenshot = v;
    } else if (a == "--script") {
      if (!value(v)) return r;
      if (v.empty()) {
        r.error = "option --script needs a file";
        return r;
      }
      o.script = v;
    } else if (a == "--window") {
      if (!value(v)) return r;
      // Split at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails because
      // "720x2" is not a whole number. Both sides are checked before either is stored, and neither
      // may exceed 16384.
      auto x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !parse_number(v.substr(0, x), w) || !parse_number(v.substr(x + 1), h) ||
          w < 320 || h < 180 || w > 16384 || h > 16384) {
        r.error = "option --window needs a size like 1280x720 (at least 320x180), not \"" + v + "\"";
        return r;
      }
      o.window_width = w;
      o.window_height = h;
    } else {
      r.error = "unknown option " + a;
      return r;
    }
  }
  return r;
}

}  // namespace eng
