/*
 * Turns events into JSON lines, collects them in memory and appends them to a file in batches.
 * report_event() touches no file; flush() does, and the destructor flushes what remains. Events
 * reported while no service is installed go to the null one and are lost.
 */
#include "engine/services/analytics.h"

#include <fstream>

#include "engine/core/log.h"

namespace eng {

namespace {
NullAnalytics g_null;
Analytics* g_installed = nullptr;
}  // namespace

Analytics& analytics() { return g_installed ? *g_installed : g_null; }
void install_analytics(Analytics* service) { g_installed = service; }

std::string analytics_line(std::string_view name, const Json& params) {
  Json line = Json::object();
  line["event"] = std::string(name);
  line["params"] = params.is_object() ? params : Json::object();
  // Indent -1 keeps the record on one line, and line breaks inside strings are escaped. The
  // replace handler substitutes invalid UTF-8 instead of throwing.
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

FileAnalytics::FileAnalytics(std::filesystem::path path) : path_(std::move(path)) {}

FileAnalytics::~FileAnalytics() {
  if (!pending_.empty()) flush();
}

void FileAnalytics::activate(const Json& config) {
  log_info("analytics: activated ({} settings), writing to {}", config.is_object() ? config.size() : 0, path_.string());
}

void FileAnalytics::report_event(std::string_view name, const Json& params) {
  if (!params.is_object()) log_warning("analytics: event {} has no object of values; sent empty", name);
  pending_.push_back(analytics_line(name, params));
}

void FileAnalytics::flush() {
  if (pending_.empty()) return;
  std::error_code ec;
  // A failure here is not checked separately; it shows up when the open below fails.
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  std::ofstream out(path_, std::ios::binary | std::ios::app);
  if (!out) {
    log_error("analytics: cannot open {}; {} events kept for the next flush", path_.string(), pending_.size());
    return;
  }
  std::string block;
  for (const auto& line : pending_) {
    block += line;
    block += '\n';
  }
  out.write(block.data(), std::streamsize(block.size()));
  // Buffered write errors may only surface on flushing, so the stream is tested afterwards and the
  // events are cleared last.
  out.flush();
  if (!out) {
    log_error("analytics: writing {} failed; {} events kept for the next flush", path_.string(), pending_.size());
    return;
  }
  pending_.clear();
}

}  // namespace eng
