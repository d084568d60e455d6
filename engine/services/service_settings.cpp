#include "engine/services/service_settings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/outside_file.h"
#include "engine/core/paths.h"

namespace eng::services {

namespace {
// These files may carry comments, which only the tree parser takes; its cost grows with the
// square of an object's members, so they are kept to a settings file's size.
constexpr size_t kMaxSettingsBytes = size_t(64) << 10;
}  // namespace

Json load_settings(const std::string& file) {
  const auto path = paths::content_dir() / "services" / file;
  outside::FileText read = outside::read_file(path, kMaxSettingsBytes, "services:");
  if (!read.ok()) return Json::object();
  Json j = Json::parse(read.text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (!j.is_object()) {
    log_warning("services: {} is not a JSON object, using defaults", path.string());
    return Json::object();
  }
  return j;
}

std::string setting_string(const Json& j, const char* key, const std::string& fallback) {
  auto it = j.find(key);
  return (it != j.end() && it->is_string()) ? it->get<std::string>() : fallback;
}

double setting_number(const Json& j, const char* key, double fallback) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return fallback;
  double v = it->get<double>();
  return std::isfinite(v) ? v : fallback;
}

int64_t setting_integer(const Json& j, const char* key, int64_t fallback, int64_t lo, int64_t hi) {
  const double v = setting_number(j, key, double(fallback));
  // Compared as doubles first: only then is the conversion defined.
  if (!(v >= double(lo) && v <= double(hi)) || v != std::floor(v)) return fallback;
  return std::clamp(int64_t(v), lo, hi);
}

bool setting_bool(const Json& j, const char* key, bool fallback) {
  auto it = j.find(key);
  return (it != j.end() && it->is_boolean()) ? it->get<bool>() : fallback;
}

}  // namespace eng::services
