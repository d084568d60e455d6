#pragma once
// Event analytics: named events with a JSON object of values, kept in the order the game gives
// them, held in a buffer until flushed.
//
// The game talks to the installed service through eng::analytics(). The file stand-in writes
// one line per event to the data dir's analytics.jsonl:
//   {"event": NAME, "params": {...keys in the order given...}}
// Tests install an AnalyticsRecorder and look at what was sent.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/saved_text.h"

namespace eng {

class Analytics {
 public:
  virtual ~Analytics() = default;
  // Start-up: the service's configuration (keys, options). Events sent before are kept.
  virtual void activate(const Json& config) { (void)config; }
  // Queues one event. `params` should be an object; anything else is sent as an empty one.
  virtual void report_event(std::string_view name, const Json& params) = 0;
  void report_event(std::string_view name) { report_event(name, Json::object()); }
  // Sends everything queued so far.
  virtual void flush() = 0;
};

// Drops every event (the service before start-up installs a real one).
class NullAnalytics : public Analytics {
 public:
  using Analytics::report_event;
  void report_event(std::string_view, const Json&) override {}
  void flush() override {}
};

// The stand-in for the vendor SDK: buffers events and appends them to a JSON-lines file on
// flush (and when destroyed). A file that cannot be written is logged and the events are kept
// for the next flush.
class FileAnalytics : public Analytics {
 public:
  // `path` is usually paths::data_dir() / "analytics.jsonl".
  explicit FileAnalytics(std::filesystem::path path);
  ~FileAnalytics() override;
  using Analytics::report_event;

  void activate(const Json& config) override;
  void report_event(std::string_view name, const Json& params) override;
  void flush() override;

  size_t pending() const { return pending_.size(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::vector<std::string> pending_;  // one JSON line each
};

// Keeps every event in memory (tests).
class AnalyticsRecorder : public Analytics {
 public:
  struct Event {
    std::string name;
    Json params;
    bool flushed = false;  // a flush came after it
  };

  using Analytics::report_event;
  void activate(const Json& config) override {
    activated = true;
    this->config = config;
  }
  void report_event(std::string_view name, const Json& params) override {
    events.push_back(Event{std::string(name), params.is_object() ? params : Json::object(), false});
  }
  void flush() override {
    ++flush_count;
    for (auto& e : events) e.flushed = true;
  }

  // Events of one name, in order.
  std::vector<Event> named(std::string_view name) const {
    std::vector<Event> out;
    for (const auto& e : events)
      if (e.name == name) out.push_back(e);
    return out;
  }
  void clear() {
    events.clear();
    flush_count = 0;
  }

  std::vector<Event> events;
  int flush_count = 0;
  bool activated = false;
  Json config;
};

// The one line written for an event (shared by the file stand-ins).
std::string analytics_line(std::string_view name, const Json& params);

// The game's service. Until one is installed, a NullAnalytics serves.
Analytics& analytics();
// Installs `service` (not owned); nullptr restores the null one.
void install_analytics(Analytics* service);

}  // namespace eng
