#include "engine/core/log.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace eng::log {
namespace {

struct State {
  std::mutex mutex;  // the crash reporter's thread may log too
  std::FILE* file = nullptr;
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

}  // namespace

bool open_file(const std::filesystem::path& path) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

void close_file() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void set_min_level(LogLevel level) { state().min_level = level; }
void set_stderr(bool on) { state().to_stderr = on; }

void write(LogLevel level, std::string_view text) {
  State& s = state();
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(s.mutex);
    for (auto& [id, l] : s.listeners) listeners.push_back(l);
    if (level >= s.min_level) {
      if (s.to_stderr) std::fprintf(stderr, "%s%.*s\n", prefix(level), int(text.size()), text.data());
      if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", prefix(level), int(text.size()), text.data());
        std::fflush(s.file);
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

int LogCapture::count(std::string_view fragment) const {
  int n = 0;
  for (auto& [level, text] : lines_)
    if (text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace eng
