#pragma once
// The second analytics service (revenue, typed parameters, crash reports) and its stand-in,
// which appends one line per event to the data folder's metrics.jsonl:
//   {"event": NAME, "params": {…in the order given…}}
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/saved_text.h"

namespace eng {

struct MetricParam {
  std::string name;
  std::variant<std::string, double, int64_t> value;
};

class Metrics {
 public:
  // The service's standard event for money earned (advert revenue is reported through it).
  static constexpr const char* kEventPurchase = "purchase";
  // Sent at start-up for a crash recorded in an earlier run.
  static constexpr const char* kEventFatalCrash = "app_crash";

  virtual ~Metrics() = default;
  virtual void log_event(const std::string& name, const std::vector<MetricParam>& params) = 0;
  // Dependency check; `done` gets 0 when the service is available. May run `done` on another
  // thread: it should only flip the two switches below.
  virtual void check_and_fix_dependencies(std::function<void(int status)> done) = 0;
  virtual void set_collection_enabled(bool on) = 0;
  virtual void set_report_uncaught_exceptions_as_fatal(bool on) = 0;
};

// The params of an event as a JSON object, keys in order.
Json metric_params_json(const std::vector<MetricParam>& params);

class JsonlMetrics : public Metrics {
 public:
  explicit JsonlMetrics(std::filesystem::path file);
  void log_event(const std::string& name, const std::vector<MetricParam>& params) override;
  void check_and_fix_dependencies(std::function<void(int status)> done) override;
  void set_collection_enabled(bool on) override { collection_ = on; }
  void set_report_uncaught_exceptions_as_fatal(bool on) override { fatal_ = on; }
  bool collection_enabled() const { return collection_; }
  bool uncaught_as_fatal() const { return fatal_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  bool collection_ = true;
  bool fatal_ = false;
};

// The game's service: the one installed, else a JsonlMetrics on paths::data_dir().
Metrics& metrics();
void install_metrics(Metrics* m);  // not owned; nullptr restores the default

}  // namespace eng
