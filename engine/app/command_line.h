#pragma once
// The railhaul command line:
//   railhaul [--headless] [--frames N] [--data-dir DIR] [--seed N] [--scene NAME]
//            [--screenshot FILE.png] [--window WxH] [--fullscreen] [--script FILE]
//            [--help] [--version]
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct CommandLine {
  bool headless = false;
  std::optional<int64_t> frames;
  std::optional<std::string> data_dir;
  std::optional<uint32_t> seed;
  std::optional<std::string> scene;
  std::optional<std::string> screenshot;
  std::optional<std::string> script;  // scripted input (docs/script.md)
  int window_width = 1280;
  int window_height = 720;
  bool fullscreen = false;
  bool help = false;
  bool version = false;
};

struct ParseResult {
  CommandLine options;
  // Empty on success; else one line naming the option at fault.
  std::string error;
};

ParseResult parse_command_line(const std::vector<std::string>& args);
std::string usage_text();

}  // namespace eng
