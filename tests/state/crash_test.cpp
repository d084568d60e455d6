// A save interrupted at any moment: a child process saves in a loop with a changing state and is
// killed at random points; every time, the next start finds a complete, matching pair.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "state_env.h"

namespace state_test {
namespace {

// Writes one byte to `ready_fd` once the first save is on disk, so that the parent's kill always
// lands among saves however slow the build (sanitizers) or the machine.
[[noreturn]] void save_forever(const fs::path& prefs_path, int ready_fd) {
  eng::log::set_stderr(false);
  eng::Prefs store(prefs_path);
  eng::install_prefs(&store);
  rh::Data_manager d;
  rh::ContentPack::installed()->apply(d);
  d.setCloudSaves(false);
  d.isLoad = true;
  for (uint32_t i = 0;; ++i) {
    d.Player.safeSilver = float(i);
    d.Player.scene = std::string(i % 700, 'x');  // the text grows and shrinks
    d.Stantions[i % d.Stantions.size()].progress = float(i % 100);
    d.SaveJson();
    if (i == 0) {
      const char byte = 1;
      (void)!::write(ready_fd, &byte, 1);
      ::close(ready_fd);
    }
  }
}

TEST_F(StateTest, KilledWhileSavingAlwaysLeavesAMatchingPair) {
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> delay_us(0, 20000);
  rh::Data_manager checker;  // the same check constant as the child's
  int loaded_saves = 0;
  for (int round = 0; round < 60; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(ready[0]);
      save_forever(prefs_path(), ready[1]);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool saved_once = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    ASSERT_TRUE(saved_once) << "round " << round << ": the child died before its first save";
    ::usleep(useconds_t(delay_us(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);

    eng::Prefs disk(prefs_path());
    for (auto& entry : fs::directory_iterator(dir))
      ASSERT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << "round " << round;
    // A first save completed before the kill, so a pair must be there.
    ASSERT_TRUE(disk.has("Save")) << "round " << round;
    ASSERT_TRUE(disk.has("Save2")) << "round " << round;
    const std::string text = disk.get_string("Save");
    ASSERT_EQ(disk.get_string("Save2"), checker.checkText(text)) << "round " << round;
    auto j = eng::saved::parse(text);
    ASSERT_TRUE(j && j->is_object()) << "round " << round;
    ++loaded_saves;
  }
  EXPECT_EQ(loaded_saves, 60);

  // And the game loads the last of them.
  open_prefs();
  eng::LogCapture log;
  open("Splash");
  EXPECT_FALSE(log.contains("Читерить"));
  EXPECT_TRUE(dm().isLoad);
}

}  // namespace
}  // namespace state_test
