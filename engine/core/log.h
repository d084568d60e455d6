#pragma once
// The engine log: every line goes to standard error and, once a file is opened, to log.txt.
// Errors are marked "ERROR", warnings "WARN". Safe to call before anything is set up.
#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

enum class LogLevel { info, warning, error };

namespace log {

// Opens (appending) the log file; lines logged before this go to stderr only.
bool open_file(const std::filesystem::path& path);
void close_file();

// Lines below this level are not written (tests turn the noise down).
void set_min_level(LogLevel level);
// Writes to standard error can be switched off (the file, if open, still gets them).
void set_stderr(bool on);

void write(LogLevel level, std::string_view text);

// A test can watch what is logged. Returns an id for remove_listener.
using Listener = std::function<void(LogLevel, std::string_view)>;
int add_listener(Listener listener);
void remove_listener(int id);

}  // namespace log

template <class... Args>
void log_info(fmt::format_string<Args...> format, Args&&... args) {
  log::write(LogLevel::info, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void log_warning(fmt::format_string<Args...> format, Args&&... args) {
  log::write(LogLevel::warning, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void log_error(fmt::format_string<Args...> format, Args&&... args) {
  log::write(LogLevel::error, fmt::format(format, std::forward<Args>(args)...));
}

// Collects log lines for the life of the object (tests use it to assert on messages).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool contains(std::string_view fragment) const;
  int count(std::string_view fragment) const;
  const std::vector<std::pair<LogLevel, std::string>>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<std::pair<LogLevel, std::string>> lines_;
};

}  // namespace eng
