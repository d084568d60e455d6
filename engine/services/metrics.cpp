/*
 * Turns each event into one JSON line and appends it to a file that is opened and closed per
 * event. Events logged while collection is off are dropped, not queued.
 */
#include "engine/services/metrics.h"

#include <fstream>
#include <memory>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace eng {

Json metric_params_json(const std::vector<MetricParam>& params) {
  Json j = Json::object();
  for (const auto& p : params) {
    // The type held picks the JSON type: int64_t 5 is written as 5, double 5.0 as 5.0. A repeated
    // name keeps its last value.
    std::visit([&](const auto& v) { j[p.name] = v; }, p.value);
  }
  return j;
}

JsonlMetrics::JsonlMetrics(std::filesystem::path file) : file_(std::move(file)) {}

void JsonlMetrics::log_event(const std::string& name, const std::vector<MetricParam>& params) {
  if (!collection_) return;
  Json line = Json::object();
  line["event"] = name;
  line["params"] = metric_params_json(params);
  std::ofstream out(file_, std::ios::app);
  if (!out) {
    log_warning("metrics: cannot write {}", file_.string());
    return;
  }
  out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

void JsonlMetrics::check_and_fix_dependencies(std::function<void(int)> done) {
  // Nothing to fix on the desktop; the answer comes from a worker, as the real check's does.
  std::thread([done = std::move(done)] {
    if (done) done(0);
  }).join();
}

namespace {
Metrics* g_installed = nullptr;
}

Metrics& metrics() {
  if (g_installed) return *g_installed;
  static JsonlMetrics standin(paths::data_dir() / "metrics.jsonl");
  return standin;
}

void install_metrics(Metrics* m) { g_installed = m; }

}  // namespace eng
