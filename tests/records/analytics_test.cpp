// The event analytics stand-in: buffered events, explicit flush, one JSON line per event.
#include "engine/services/analytics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;

// Fixture with a directory of its own for each test and process. `SetUp` also clears the path, in
// case an earlier run ended before its `TearDown`.
class FileAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("railhaul_analytics_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Opens the file anew on each call, so it sees what has reached the disk and not what the
  // service still buffers.
  std::string read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir;
};

TEST_F(FileAnalyticsTest, EventsReachTheFileOnlyWhenFlushedWithTheirKeysInOrder) {
  fs::path file = dir / "analytics.jsonl";
  {
    eng::FileAnalytics a(file);
    // The keys are added in an order that is not alphabetical, `addMission_avaible` before
    // `addMission_accepted`, so the expected line would not match if they were sorted on output.
    eng::Json params = eng::Json::object();
    params["level_count"] = 3;
    params["addMission_avaible"] = true;
    params["addMission_accepted"] = false;
    params["mission_commerce"] = true;
    a.report_event("level_start", params);
    a.report_event("low_memory", eng::Json{{"scene", "Map"}});
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(a.pending(), 2u);
    a.flush();
    EXPECT_EQ(a.pending(), 0u);
    EXPECT_EQ(read(file),
              "{\"event\":\"level_start\",\"params\":{\"level_count\":3,\"addMission_avaible\":true,"
              "\"addMission_accepted\":false,\"mission_commerce\":true}}\n"
              "{\"event\":\"low_memory\",\"params\":{\"scene\":\"Map\"}}\n");
    // Not followed by a flush, so the destructor has to write it. The value is a double and keeps
    // its decimal in the file: 73.0.
    a.report_event("driver", eng::Json{{"progress", 73.0}});
  }  // what is still buffered is written when the service goes away
  // `rfind` finds the start of the last record, so just the line written on destruction is
  // compared.
  EXPECT_EQ(read(file).substr(read(file).rfind("{\"event\"")),
            "{\"event\":\"driver\",\"params\":{\"progress\":73.0}}\n");
  {
    eng::FileAnalytics again(file);  // a later run appends
    again.report_event("cmp_button_click");
    again.flush();
  }
  std::string all = read(file);
  // Two lines from the first flush, one from the destructor and one from the second service make
  // 4. Had the second service truncated the file, there would be 1.
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 4);
  EXPECT_NE(all.find("{\"event\":\"cmp_button_click\",\"params\":{}}"), std::string::npos);
}

TEST_F(FileAnalyticsTest, AnUnwritableFileKeepsTheEventsForTheNextFlush) {
  // A regular file where a directory is needed makes the open fail whatever rights the user has,
  // which removed write permission would not do for root.
  fs::path blocker = dir / "not_a_dir";
  std::ofstream(blocker) << "x";
  eng::FileAnalytics a(blocker / "analytics.jsonl");
  a.report_event("tutorial", eng::Json{{"step_start", 1}});
  eng::LogCapture log;
  a.flush();
  // A failed flush keeps the event in the buffer. It also has to say so in the log, as the caller
  // gets no result.
  EXPECT_EQ(a.pending(), 1u);
  EXPECT_TRUE(log.contains("analytics: cannot open"));
  fs::remove(blocker);
  // Nothing but the service creates the directory here, so this flush must make the missing parent
  // and then write the kept event.
  a.flush();
  EXPECT_EQ(a.pending(), 0u);
  EXPECT_TRUE(fs::exists(blocker / "analytics.jsonl"));
}

// The recorder is a local behind a global pointer, so it is uninstalled before the test ends.
// Parameters that are not an object, such as an array, are replaced by an empty object, both in
// the recorder and in `analytics_line`.
TEST(AnalyticsService, RecorderReplacesTheServiceAndNonObjectsAreSentEmpty) {
  eng::AnalyticsRecorder rec;
  eng::install_analytics(&rec);
  eng::analytics().report_event("Open_region", eng::Json{{"region_id", 2}});
  eng::analytics().report_event("odd", eng::Json::array({1, 2}));
  eng::analytics().flush();
  eng::install_analytics(nullptr);
  eng::analytics().report_event("dropped");  // the null service takes anything
  ASSERT_EQ(rec.events.size(), 2u);
  EXPECT_EQ(rec.events[0].params.dump(), R"({"region_id":2})");
  EXPECT_EQ(rec.events[1].params, eng::Json::object());
  // The flush marks events that were reported before it, so a test can tell which ones had been
  // sent out.
  EXPECT_TRUE(rec.events[1].flushed);
  EXPECT_EQ(rec.flush_count, 1);
  EXPECT_EQ(eng::analytics_line("x", eng::Json::array()), R"({"event":"x","params":{}})");
}

}  // namespace
