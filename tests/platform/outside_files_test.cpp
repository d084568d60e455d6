// The platform stand-ins' files from outside: the reminders' schedule (bounded, written once per
// batch of changes, a damaged one kept aside) and the secrets (special files refused, an entry
// others can read closed to them).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/platform/protected_storage.h"
#include "engine/services/local_notifications.h"

namespace {

namespace fs = std::filesystem;

// The name joins the process id and the running test's name, so test processes running side by
// side keep apart. It needs a running test, because `current_test_info()` is null outside one. The
// constructor clears the path first, since an aborted run with the same id may have left files
// there.
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("railhaul-files-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

// Binary mode keeps line ends and odd bytes as they are, which the byte-for-byte comparison of a
// kept file relies on.
std::string read_all(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The index goes into both title and time, so a test can tell by the title which reminder
// survived.
eng::LocalNotification reminder(int i) {
  eng::LocalNotification n;
  n.title = "t" + std::to_string(i);
  n.fire_time = 1773133200 + i;
  return n;
}

TEST(NotificationsFile, ManyRemindersAreOneWriteAndTheScheduleIsBounded) {
  TempDir dir;
  const fs::path file = dir.path / "notifications.json";
  // Runs whatever earlier work is still queued, so that the write seen after the next drain comes
  // from this service.
  eng::main_thread().drain();
  {
    eng::FileNotificationService service(file);
    eng::LogCapture log;
    for (int i = 0; i < 1100; ++i) service.send(reminder(i));
    EXPECT_FALSE(fs::exists(file)) << "nothing written while the batch goes on";
    eng::main_thread().drain();
    ASSERT_TRUE(fs::exists(file)) << "one write on the game thread's next turn";
    EXPECT_EQ(service.scheduled().size(), eng::FileNotificationService::kMaxScheduled);
    EXPECT_EQ(log.count("one more refused"), 1100 - int(eng::FileNotificationService::kMaxScheduled));
    // There is no drain after these two calls, so the change is still pending when the scope
    // closes. The reread below finds one reminder instead of the full schedule only if the
    // destructor wrote it.
    service.cancel_all();
    service.send(reminder(7));
  }  // pending changes are written when the service goes
  eng::FileNotificationService reread(file);
  ASSERT_EQ(reread.scheduled().size(), 1u);
  EXPECT_EQ(reread.scheduled()[0].title, "t7");
}

TEST(NotificationsFile, AScheduleThatCannotBeReadIsKeptAside) {
  struct Case {
    const char* name;
    std::string body;
    size_t scheduled;
    // Whether the file must be moved to a name starting with `notifications.json.corrupt-`. A list
    // that is merely too long is cut to the bound and stays where it is.
    bool aside;
  } cases[] = {
      {"damaged", "{\"scheduled\": [", 0, true},
      {"oversized", std::string((1 << 20) + 1, ' '), 0, true},
      {"past the bound", "", eng::FileNotificationService::kMaxScheduled, false},
      // Of a member named twice the last counts; members it does not know are passed over.
      {"named twice",
       R"({"scheduled": [{"title": "a", "fire_time": 1}], "x": {"y": [1, {}]},
           "scheduled": [{"title": "b", "fire_time": 2, "fire_time": "soon"}, {"title": "c", "fire_time": 3}]})",
       1, false},
  };
  // 2000 well-formed entries, more than the bound. The body goes into `cases[2]`, so the order of
  // the table matters here.
  std::string many = "{\"scheduled\": [";
  for (int i = 0; i < 2000; ++i) many += std::string(i ? "," : "") + "{\"title\":\"x\",\"fire_time\":1}";
  cases[2].body = many + "]}";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path / "notifications.json";
    // The temporary stream closes at the end of the statement, so the body is complete on disk
    // before the service opens it.
    std::ofstream(file, std::ios::binary) << c.body;
    eng::LogCapture log;
    {
      eng::FileNotificationService service(file);
      EXPECT_EQ(service.scheduled().size(), c.scheduled);
      // This is the named-twice case. The second list replaces the first, `b` ends with a text as
      // its `fire_time` and is dropped, and `c` is left.
      if (c.scheduled == 1) {
        EXPECT_EQ(service.scheduled()[0].title, "c");
      }
      // Gives the service a change to save, so the kept copy is checked after the service had
      // reason to write under the original name again.
      service.send(reminder(1));
    }
    std::vector<fs::path> kept;
    // The test fixes just the prefix of the kept name, so the directory is searched for it.
    for (auto& e : fs::directory_iterator(dir.path))
      if (e.path().filename().string().starts_with("notifications.json.corrupt-")) kept.push_back(e.path());
    ASSERT_EQ(kept.size(), c.aside ? 1u : 0u);
    if (c.aside) {
      EXPECT_EQ(read_all(kept[0]), c.body) << "kept byte for byte";
      EXPECT_TRUE(log.contains(kept[0].string()));
    }
  }
}

TEST(SecretsFile, SpecialFilesAreRefusedAndOpenEntriesTightened) {
  TempDir dir;
  const fs::path secrets = dir.path / "secrets";
  eng::FileProtectedStorage storage(secrets);
  ASSERT_TRUE(storage.write("key", "s3cret"));
  ::chmod((secrets / "key").c_str(), 0644);  // copied in by hand, readable by all
  eng::LogCapture log;
  EXPECT_EQ(storage.read("key").value_or(""), "s3cret");
  struct stat st {};
  ASSERT_EQ(::stat((secrets / "key").c_str(), &st), 0);
  // The mask strips the file type bits from `st_mode`, leaving the permissions: 0644 has become
  // 0600 through the read alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(log.contains("was readable by others"));

  // A plain blocking open of a pipe without a writer would wait forever, so a reader that did not
  // refuse it would hang the test here.
  ASSERT_EQ(::mkfifo((secrets / "pipe").c_str(), 0600), 0);
  EXPECT_FALSE(storage.read("pipe").has_value()) << "refused, not waited on";
  // 64 << 10 is 65536, so this entry is 65537 bytes long, one more than the limit.
  std::ofstream(secrets / "huge") << std::string((64 << 10) + 1, 'k');
  EXPECT_FALSE(storage.read("huge").has_value());
  EXPECT_TRUE(log.contains("entry pipe is not a readable secret (not a regular file)"));
  EXPECT_TRUE(log.contains("entry huge is not a readable secret (larger than 64 KiB)"));
}

}  // namespace
