// Files from outside the program: only regular files within their limit are read, and a
// special file in their place is refused at once; saved texts are parsed in linear time with
// the tree parser's results, and every list read back is bounded; damaged settings are kept
// aside under names of their own; a write past the file-size limit fails instead of killing.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/outside_file.h"
#include "engine/core/prefs.h"
#include "engine/core/saved_text.h"

namespace {

namespace fs = std::filesystem;

// A folder that lives as long as the object. The process id and the test's name go into its path,
// so tests running side by side do not share one.
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("railhaul-outside-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are used again, so a folder left by an earlier run may have the same name and
    // must not lend its files to this one.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

// Binary mode keeps the bytes unchanged, and a file that cannot be opened yields an empty string.
std::string read_all(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(OutsideFile, OnlyRegularFilesWithinTheLimitAreRead) {
  using Status = eng::outside::FileText::Status;
  TempDir dir;
  const fs::path p = dir.path;
  std::ofstream(p / "small") << "hello";
  // The limit is inclusive: 64 bytes pass and 65 are refused.
  std::ofstream(p / "at-limit") << std::string(64, 'x');
  std::ofstream(p / "past-limit") << std::string(65, 'x');
  ASSERT_EQ(::mkfifo((p / "fifo").c_str(), 0600), 0);
  // Links are followed and judged by what they point to, so this one is refused as a device while
  // the next one reads as an ordinary file.
  fs::create_symlink("/dev/zero", p / "zero");
  fs::create_symlink(p / "small", p / "link-to-small");
  fs::create_directory(p / "folder");
  struct Case {
    const char* name;
    Status status;
    // The expected text for a good file, where null leaves it unchecked, or the expected problem
    // for a refused one. The string of the missing row is not compared.
    const char* text_or_problem;
  } cases[] = {
      {"small", Status::ok, "hello"},
      {"at-limit", Status::ok, nullptr},
      {"link-to-small", Status::ok, "hello"},
      {"missing", Status::missing, ""},
      {"past-limit", Status::refused, "larger than 64 bytes"},
      {"fifo", Status::refused, "not a regular file"},  // would wait for a writer for ever
      {"zero", Status::refused, "not a regular file"},  // would read for ever
      {"folder", Status::refused, "a folder, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    eng::LogCapture log;
    auto r = eng::outside::read_file(p / c.name, 64, "Test file");
    EXPECT_EQ(r.status, c.status);
    if (c.status == Status::ok && c.text_or_problem) {
      EXPECT_EQ(r.text, c.text_or_problem);
    }
    if (c.status == Status::refused) {
      EXPECT_EQ(r.problem, c.text_or_problem);
      EXPECT_TRUE(log.contains("Test file " + (p / c.name).string() + " refused: " + c.text_or_problem));
    } else {
      EXPECT_TRUE(log.lines().empty()) << "a missing or good file logs nothing";
    }
  }
}

TEST(OutsideFile, LinearParseBuildsTheTreeParsersTree) {
  const char* texts[] = {
      R"({"a":1,"b":[true,false,null],"c":{"d":"e"}})",
      R"({"k":1,"k":2,"j":3,"k":{"deep":[1,2]}})",  // a member named twice: the last, at the first place
      "\xEF\xBB\xBF{\"bom\":1}",
      R"([1,-2,3.5,1e400,18446744073709551615,-9223372036854775808,18446744073709551616])",
      R"("text \u00e9\ud83d\ude00")",
      "  7  ",
      R"({"a":1,})",
      R"([1,])",
      R"({"a" 1})",
      "{\"a\":\"\xff\"}",
      R"({"a":1} x)",
      "",
      "{\"a\":1}\0tail",
  };
  for (const char* t : texts) {
    std::string_view text(t);
    // A view made from a plain pointer ends at the first NUL, so the last text looks like its
    // first 7 bytes. The 13 are those 7, the NUL, the four of "tail" and the closing NUL.
    if (text == "{\"a\":1}") text = std::string_view(t, 13);  // keeps the NUL case whole
    SCOPED_TRACE(std::string(text));
    // The last argument asks for a discarded value instead of an exception, so bad texts can be
    // compared too.
    auto tree = eng::Json::parse(text, nullptr, false);
    auto linear = eng::saved::parse(text);
    if (tree.is_discarded()) {
      EXPECT_FALSE(linear.has_value());
    } else {
      ASSERT_TRUE(linear.has_value());
      // Comparing the dumped texts covers the order of members and the form of numbers as well as
      // the values.
      EXPECT_EQ(linear->dump(), tree.dump());
    }
  }
  // Past a few members lookups go through an index; duplicates still land on the first place.
  std::string big = "{";
  // 5000 members share 3000 names, so the first 2000 names come twice. m0, for example, must hold
  // 3000 and still stand first.
  for (int i = 0; i < 5000; ++i) big += "\"m" + std::to_string(i % 3000) + "\":" + std::to_string(i) + ",";
  big += "\"end\":0}";
  EXPECT_EQ(eng::saved::parse(big)->dump(), eng::Json::parse(big).dump());
}

struct Lists {
  std::vector<int> flat;
  std::vector<std::vector<int>> nested;
  // Makes the struct readable by from_text, with the member names serving as the keys in the text.
  RH_SAVED_FIELDS(flat, nested)
};

TEST(SavedTextBounds, ListsAreCutAtTheirBoundWhileReading) {
  struct Case {
    const char* name;
    // How much is written into the text; the next two fields say how much of it must survive
    // reading.
    size_t flat, nested_lists, nested_items;
    size_t kept_flat, kept_nested_total;
  } cases[] = {
      {"within the bounds", 10, 3, 10, 10, 30},
      {"one list past its bound", eng::saved::kMaxListItems + 100, 0, 0, eng::saved::kMaxListItems, 0},
      // 20 lists of 4000: past the bound of a whole text, which counts the 17 lists begun too.
      {"a text past its bound", 0, 20, 4000, 0, eng::saved::kMaxTextItems - 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Built by hand, so that the lists can be longer than the bounds allow.
    std::string text = "{\"flat\":[";
    for (size_t i = 0; i < c.flat; ++i) text += (i ? ",1" : "1");
    text += "],\"nested\":[";
    for (size_t l = 0; l < c.nested_lists; ++l) {
      text += l ? ",[" : "[";
      for (size_t i = 0; i < c.nested_items; ++i) text += (i ? ",2" : "2");
      text += "]";
    }
    text += "]}";
    Lists r;
    eng::LogCapture log;
    // Passing a bound cuts the list and still counts as a successful read.
    ASSERT_TRUE(eng::saved::from_text(text, r));
    EXPECT_EQ(r.flat.size(), c.kept_flat);
    size_t total = 0;
    for (auto& l : r.nested) total += l.size();
    EXPECT_EQ(total, c.kept_nested_total);
    // The notice is expected just where something was cut: in the flat list of the second row, and
    // in the nested lists of the third, the one row with more than 3 of them.
    EXPECT_EQ(log.contains("list items past the bounds"), c.kept_flat != c.flat || c.nested_lists > 3);
  }
}

TEST(PrefsAside, TwoDamagedFilesInOneSecondAreBothKept) {
  TempDir dir;
  const fs::path file = dir.path / "prefs.json";
  const std::string damaged[] = {"first {", "second ["};
  // Each round writes a damaged file to the same path, and opening it moves it aside. Both rounds
  // normally fall within one second, so a name made from the time alone would let the second
  // replace the first.
  for (const auto& text : damaged) {
    std::ofstream(file) << text;
    eng::Prefs p(file);
    EXPECT_FALSE(p.has("x"));
  }
  std::vector<std::string> kept;
  for (auto& e : fs::directory_iterator(dir.path)) kept.push_back(read_all(e.path()));
  // A folder is listed in no fixed order, so the texts are sorted before comparing.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first {", "second ["})) << "both moved aside, byte for byte";
}

TEST(LogFile, ItMovesToTheOlderLogPastItsBound) {
  TempDir dir;
  ASSERT_TRUE(eng::log::open_file(dir.path / "log.txt"));
  // Keeps the flood of filler lines off the terminal; it is turned on again below.
  eng::log::set_stderr(false);
  const std::string line(1000, 'x');
  // Each line takes at least 1000 bytes, so the ten beyond the quotient are sure to carry the log
  // past its bound.
  for (size_t i = 0; i < eng::outside::kMaxLogBytes / 1000 + 10; ++i) eng::log_info("{}", line);
  eng::log_info("the newest line");
  eng::log::close_file();
  eng::log::set_stderr(true);
  EXPECT_LT(fs::file_size(dir.path / "log.txt"), 100000u);
  EXPECT_NE(read_all(dir.path / "log.txt").find("the newest line"), std::string::npos);
  // The move happens after the bound is reached, so the older log is at least that large, while
  // the new one holds the few lines written since.
  EXPECT_GE(fs::file_size(dir.path / "log.1.txt"), eng::outside::kMaxLogBytes);
}

TEST(FileSizeLimit, AWritePastItFailsAndTheOldFileStays) {
  TempDir dir;
  const fs::path file = dir.path / "prefs.json";
  {
    eng::Prefs p(file);
    p.set_string("Save", "the old game");
    ASSERT_TRUE(p.flush());
  }
  const std::string before = read_all(file);
  // A limit on file size applies to the whole process, so it is set in a child and the test
  // program keeps its own.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child: a limit of 4 KiB, then a write of 64 KiB.
    eng::outside::ignore_file_size_signal();
    // Soft and hard limit in bytes. Going past it raises a signal that kills by default; with the
    // signal ignored, the write returns an error instead.
    rlimit lim{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    eng::log::set_stderr(false);
    eng::Prefs p(file);
    // The exit code is turned round: 0 means that flush failed as it should. _exit also skips
    // destructors, so the child does not delete the folder its parent is about to examine.
    p.set_string("Save", std::string(65536, 'n'));
    ::_exit(p.flush() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reports its failure";
  EXPECT_EQ(read_all(file), before);
  // The failed attempt must not leave its half-written temporary file behind.
  EXPECT_FALSE(fs::exists(dir.path / "prefs.json.tmp"));
}

}  // namespace
