// The check of the pack's SVG sprites: each must be a regular file the sprite loader can draw.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/content/SvgCheck.h"

namespace {

namespace fs = std::filesystem;

TEST(SvgCheck, EverySpriteMustBeADrawableSvg) {
  const fs::path root = fs::temp_directory_path() / ("railhaul-svg-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "sprites/ui");
  // The XML declaration and the comment stand before the root element on purpose: a check that
  // looked for the svg tag at the very start would refuse this valid file.
  const std::string good =
      R"(<?xml version="1.0"?><!-- a lamp --><svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
      R"(<circle cx="4" cy="4" r="3" fill="#e8b04a"/></svg>)";
  struct Case {
    const char* file;
    std::string body;  // empty: a FIFO
    const char* problem;  // nullptr: accepted
  } cases[] = {
      {"sprites/good.svg", good, nullptr},
      {"sprites/ui/garbage.svg", "\x89PNG garbage \x01\x02", "not an SVG image"},
      {"sprites/ui/html.svg", "<html><body>not a picture</body></html>", "not an SVG image"},
      {"sprites/ui/no-size.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>", "has no size"},
      {"sprites/ui/pipe.svg", "", "cannot be read: not a regular file"},
  };
  for (const auto& c : cases) {
    // A pipe has no content to write, so an empty body can mark it. The checker must notice the
    // file type before opening it, as a plain open for reading would wait for a writer.
    if (c.body.empty()) ASSERT_EQ(::mkfifo((root / c.file).c_str(), 0600), 0);
    else std::ofstream(root / c.file, std::ios::binary) << c.body;
  }
  std::vector<rh::ContentProblem> problems;
  rh::check_svg_files(root, problems);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto it = std::find_if(problems.begin(), problems.end(), [&](auto& p) { return p.file == c.file; });
    if (!c.problem) {
      // The message is built only when the comparison fails, and then the iterator does point to a
      // problem.
      EXPECT_EQ(it, problems.end()) << it->text();
    } else {
      ASSERT_NE(it, problems.end());
      EXPECT_NE(it->message.find(c.problem), std::string::npos) << it->message;
    }
  }
  // Five files, one of them good, leave four problems, so no bad file may be reported twice.
  EXPECT_EQ(problems.size(), 4u);
  fs::remove_all(root);
}

}  // namespace
