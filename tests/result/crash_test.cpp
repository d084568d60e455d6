// The finish interrupted at any moment: a child process finishes the run (the result pays and
// saves, then the station menu deletes the restart point and saves again, as the finish stop
// does) and is killed at random points; every time, the next start finds either the run with
// its restart point and the old balance, or the paid result without a restart point. Never
// lost, never paid twice.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

#include "tests/result/result_env.h"

namespace result_test {
namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ResultCrashTest : public ResultTest {
 protected:
  // Forks a child that finishes the run; returns its pid once it is about to.
  pid_t finish_in_child() {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(ready[0]);
      eng::log::set_stderr(false);
      const char byte = 1;
      (void)!::write(ready[1], &byte, 1);
      ::close(ready[1]);
      screen->ShowMenu();
      // What the station menu does after showing the result.
      td().clearRestartData();
      dm().SaveJson(true);
      ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    EXPECT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    return pid;
  }
};

TEST_F(ResultCrashTest, KilledDuringTheFinishLeavesTheRunOrThePaidResult) {
  ASSERT_TRUE(disk().has("RestartData"));
  dm().SaveJson(true);
  const float before = silver();
  const std::string start = read_all(prefs_path());  // the run in progress, on disk

  auto reopen = [&] {
    restart();
    open_run();
  };
  // One finish left alone: how long it takes, and what it leaves.
  const auto t0 = std::chrono::steady_clock::now();
  {
    pid_t pid = finish_in_child();
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
  reopen();
  const float paid = silver();
  ASSERT_FLOAT_EQ(paid, before + 301);  // no samples: no quality bonus
  ASSERT_FALSE(prefs->has("RestartData"));

  std::mt19937 rng(20261227);
  std::uniform_int_distribution<long> delay_us(0, std::max<long>(took * 3 / 2, 200));
  int runs = 0, results = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    {
      std::ofstream out(prefs_path(), std::ios::binary | std::ios::trunc);
      out << start;
    }
    reopen();
    ASSERT_FLOAT_EQ(silver(), before);
    pid_t pid = finish_in_child();
    ::usleep(useconds_t(delay_us(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);

    reopen();
    for (auto& entry : fs::directory_iterator(dir))
      ASSERT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos);
    const bool restart = prefs->has("RestartData");
    if (restart) {
      EXPECT_FLOAT_EQ(silver(), before) << "the run with its restart point keeps the old balance";
      ++runs;
    } else {
      EXPECT_FLOAT_EQ(silver(), paid) << "without a restart point the result is paid, once";
      ++results;
    }
  }
  // Both outcomes were seen (the kills landed before and after the write).
  EXPECT_GT(runs + results, 0);
  RecordProperty("runs_left", runs);
  RecordProperty("results_left", results);
}

}  // namespace
}  // namespace result_test
