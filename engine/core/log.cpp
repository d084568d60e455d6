/*
 * Delivers each log line to standard error, to an append-only file of bounded size and to
 * registered listeners. A single function-local State holds the file, the settings and the
 * listeners. A write prints and counts bytes under the mutex, swaps files once the bound is
 * reached, and calls the listeners after the lock is released. LogCapture is one such listener,
 * registered for as long as the object lives.
 */
#include "engine/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

#include "engine/core/outside_file.h"

namespace eng::log {
namespace {

struct State {
  std::mutex mutex;  // the crash reporter's thread may log too
  std::FILE* file = nullptr;
  std::filesystem::path path;
  size_t bytes = 0;  // in the file so far
  LogLevel min_level = LogLevel::info;
  bool to_stderr = true;
  int next_listener = 1;
  std::map<int, Listener> listeners;
};

State& state() {
  static State s;
  return s;
}

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::info: return "";
    case LogLevel::warning: return "WARN ";
    case LogLevel::error: return "ERROR ";
  }
  return "";
}

// The bare replace_extension() strips the suffix and += adds text without a separator: "log.txt"
// becomes "log", then "log.1.txt".
std::filesystem::path older_log(const std::filesystem::path& path) {
  std::filesystem::path older = path;
  older.replace_extension();
  older += ".1" + path.extension().string();
  return older;
}

// Opens s.path for appending; past the size bound it first becomes the older log (log.1.txt),
// replacing the one before, so the two together stay within twice the bound.
void open_locked(State& s) {
  std::error_code ec;
  auto size = std::filesystem::file_size(s.path, ec);
  // A missing file sets ec, so the rename is skipped and the open below creates it. A failed
  // rename is ignored too, and appending goes on in the same file.
  if (!ec && size >= outside::kMaxLogBytes) std::filesystem::rename(s.path, older_log(s.path), ec);
  s.file = nullptr;
  s.bytes = 0;
  // Only a regular file: a FIFO in its place would hold every log line (and the game) up.
  int fd = ::open(s.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return;
  struct stat st {};
  // Checking the descriptor, not the path, tests the very file that was opened.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  s.bytes = size_t(st.st_size);
  s.file = ::fdopen(fd, "a");
  // fdopen takes over the descriptor only on success, so a failure leaves it to be closed here.
  if (!s.file) ::close(fd);
}

}  // namespace

bool open_file(const std::filesystem::path& path) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.path = path;
  open_locked(s);
  return s.file != nullptr;
}

void close_file() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.path.clear();
}

void set_min_level(LogLevel level) { state().min_level = level; }
void set_stderr(bool on) { state().to_stderr = on; }

void write(LogLevel level, std::string_view text) {
  State& s = state();
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(s.mutex);
    // Copies let the listeners run unlocked: one that logs or removes itself would otherwise
    // deadlock on this mutex. They also receive lines below min_level.
    for (auto& [id, l] : s.listeners) listeners.push_back(l);
    if (level >= s.min_level) {
      if (s.to_stderr) std::fprintf(stderr, "%s%.*s\n", prefix(level), int(text.size()), text.data());
      if (s.file) {
        int n = std::fprintf(s.file, "%s%.*s\n", prefix(level), int(text.size()), text.data());
        std::fflush(s.file);
        if (n > 0) s.bytes += size_t(n);
        // The old stream must be closed first, since open_locked overwrites s.file. If reopening
        // fails, file stays null and later lines skip it.
        if (s.bytes >= outside::kMaxLogBytes) {
          std::fclose(s.file);
          open_locked(s);
        }
      }
    }
  }
  for (auto& l : listeners) l(level, text);
}

int add_listener(Listener listener) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  int id = s.next_listener++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void remove_listener(int id) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.listeners.erase(id);
}

}  // namespace eng::log

namespace eng {

LogCapture::LogCapture() {
  id_ = log::add_listener([this](LogLevel level, std::string_view text) { lines_.emplace_back(level, std::string(text)); });
}
LogCapture::~LogCapture() { log::remove_listener(id_); }

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::count(std::string_view fragment) const {
  int n = 0;
  for (auto& [level, text] : lines_)
    if (text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace eng
