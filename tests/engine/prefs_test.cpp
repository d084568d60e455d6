/*
 * Stores settings through one Prefs object, writes them with flush and reads them back through a
 * new object on the same file, so that what is checked has been through the disk. Other tests put
 * a damaged file in its place before opening, or block the write, and check that neither old data
 * nor pending values are lost.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using rh_test::read_all;
using rh_test::TempDir;

TEST(Prefs, ValuesKeepTheirKindAcrossAFlush) {
  TempDir dir{"prefs"};
  fs::path file = dir.path / "prefs.json";
  {
    eng::Prefs p(file);
    p.set_int("tutorial_done", 1);
    p.set_float("volume", 0.5f);
    // A whole number stored as a float: written as plain 2, it would come back as an int, and
    // kinds are not converted on reading.
    p.set_float("whole", 2.0f);
    // The value is itself JSON with a non-ASCII letter, and must come back as the same string, not
    // as a tree.
    p.set_string("Save", "{\"a\": \"ё\"}");
    EXPECT_TRUE(p.flush());
  }
  std::string text = read_all(file);
  EXPECT_NE(text.find("\"tutorial_done\": 1"), std::string::npos);
  EXPECT_NE(text.find("\"whole\": 2.0"), std::string::npos) << "a float setting keeps its decimal point";
  eng::Prefs q(file);
  EXPECT_EQ(q.get_int("tutorial_done"), 1);
  EXPECT_FLOAT_EQ(q.get_float("volume"), 0.5f);
  EXPECT_FLOAT_EQ(q.get_float("whole"), 2.0f);
  EXPECT_EQ(q.get_string("Save"), "{\"a\": \"ё\"}");
  // Reading a value as the wrong kind gives the fallback.
  EXPECT_EQ(q.get_int("volume", -1), -1);
  EXPECT_EQ(q.get_string("tutorial_done", "x"), "x");
  EXPECT_FALSE(q.has("missing"));
  q.erase("volume");
  EXPECT_FALSE(q.has("volume"));
  q.erase_all();
  EXPECT_TRUE(q.flush());
  EXPECT_TRUE(eng::Prefs(file).values().empty());
}

TEST(Prefs, DamagedFilesAreMovedAsideAndTheGameStartsEmpty) {
  // Besides broken syntax and an empty file, these include sound JSON of the wrong shape: a list
  // at the top, and members holding a list or null.
  const char* cases[] = {"garbage", "[1, 2]", "{\"a\": [1]}", "{\"a\": 1", "{\"a\": null}", ""};
  for (const char* text : cases) {
    TempDir dir{"prefs"};
    fs::path file = dir.path / "prefs.json";
    { std::ofstream(file) << text; }
    eng::LogCapture log;
    eng::Prefs p(file);
    EXPECT_TRUE(p.values().empty()) << text;
    EXPECT_FALSE(fs::exists(file)) << text;
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir.path))
      if (e.path().filename().string().starts_with("prefs.json.corrupt-")) ++aside;
    EXPECT_EQ(aside, 1) << text;
    EXPECT_TRUE(log.contains("damaged")) << text;
    // The settings must stay usable after the damaged file is moved, and the next flush must
    // succeed.
    p.set_int("x", 1);
    EXPECT_TRUE(p.flush());
  }
}

TEST(Prefs, FailedWriteKeepsTheOldFileAndReportsIt) {
  TempDir dir{"prefs"};
  fs::path file = dir.path / "prefs.json";
  eng::Prefs p(file);
  p.set_int("a", 1);
  ASSERT_TRUE(p.flush());
  // A folder where the temporary file must go makes the write fail, even for root.
  fs::create_directory(dir.path / "prefs.json.tmp");
  p.set_int("a", 2);
  eng::LogCapture log;
  EXPECT_FALSE(p.flush());
  EXPECT_TRUE(log.contains("Could not write stored settings"));
  fs::remove(dir.path / "prefs.json.tmp");
  EXPECT_EQ(eng::Prefs(file).get_int("a"), 1);
  // No value is set again before this call, so it succeeds in writing 2 only if the failed flush
  // kept the change pending.
  EXPECT_TRUE(p.flush()) << "the value is still waiting to be written";
  EXPECT_EQ(eng::Prefs(file).get_int("a"), 2);
}

}  // namespace

namespace {

TEST(Prefs, TextsWithEscapesAndBadBytesSurviveAFlush) {
  TempDir dir{"prefs"};
  fs::path file = dir.path / "prefs.json";
  const std::string tricky = "quote\" back\\ line\n tab\t ctl\x01 ünï €𝄞";
  {
    eng::Prefs p(file);
    p.set_string("tricky", tricky);
    // The literal is split because e is a hex digit and would otherwise be read as part of the
    // escape before it.
    p.set_string("bad \"key\"", std::string("ok\xff\xfe" "end"));
    ASSERT_TRUE(p.flush());
  }
  eng::Prefs q(file);
  EXPECT_EQ(q.get_string("tricky"), tricky);
  // Each of the two bad bytes becomes one replacement character, which takes three bytes in UTF-8.
  EXPECT_EQ(q.get_string("bad \"key\""), "ok\xEF\xBF\xBD\xEF\xBF\xBD" "end") << "bad bytes are replaced, not fatal";
}

}  // namespace
