/*
 * Feeds argument lists to the command-line parser and checks both outcomes: a full set of options
 * fills the result with an empty error, and a faulty list gives an error naming the option at
 * fault.
 */
#include <gtest/gtest.h>

#include "engine/app/command_line.h"

namespace {

TEST(CommandLine, GoodOptions) {
  auto r = eng::parse_command_line({"--headless", "--frames", "120", "--data-dir", "/tmp/x", "--seed", "7", "--scene",
                                    "Menu", "--window", "800x600", "--fullscreen", "--screenshot", "a.png"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(*r.options.frames, 120);
  EXPECT_EQ(*r.options.data_dir, "/tmp/x");
  EXPECT_EQ(*r.options.seed, 7u);
  EXPECT_EQ(*r.options.scene, "Menu");
  EXPECT_EQ(r.options.window_width, 800);
  EXPECT_EQ(r.options.window_height, 600);
  EXPECT_TRUE(r.options.fullscreen);
  EXPECT_EQ(*r.options.screenshot, "a.png");
}

TEST(CommandLine, BadOptionsNameTheOption) {
  // The faults differ in kind: an unknown option, a missing value, text where a number is due, a
  // negative count, and 10x10, which has the right shape and is still refused.
  struct Case {
    std::vector<std::string> args;
    const char* named;
  } cases[] = {
      {{"--nonsense"}, "--nonsense"},
      {{"--frames"}, "--frames"},
      {{"--frames", "ten"}, "--frames"},
      {{"--frames", "-1"}, "--frames"},
      {{"--seed", "x"}, "--seed"},
      {{"--window", "big"}, "--window"},
      {{"--window", "10x10"}, "--window"},
      {{"--screenshot", "a.jpg"}, "--screenshot"},
      {{"--data-dir", ""}, "--data-dir"},
  };
  for (auto& c : cases) {
    auto r = eng::parse_command_line(c.args);
    EXPECT_NE(r.error.find(c.named), std::string::npos) << c.args[0] << ": " << r.error;
  }
}

}  // namespace
