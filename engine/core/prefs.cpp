#include "engine/core/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace eng {

namespace {

Prefs& fallback_store() {
  static Prefs store;
  return store;
}
Prefs* g_installed = nullptr;

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(size_t(n));
  }
  return true;
}

}  // namespace

Prefs& prefs() { return g_installed ? *g_installed : fallback_store(); }
void install_prefs(Prefs* store) { g_installed = store; }

bool write_file_atomically(const std::filesystem::path& path, std::string_view contents) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = write_all(fd, contents) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

Prefs::Prefs(std::filesystem::path path) : path_(std::move(path)) { load(); }

void Prefs::load() {
  values_.clear();
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return;

  std::ifstream in(path_, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();

  std::string problem;
  auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!in && !in.eof()) {
    problem = "cannot read the file";
  } else if (json.is_discarded()) {
    problem = "not valid JSON";
  } else if (!json.is_object()) {
    problem = "not a JSON object";
  } else {
    for (auto& [key, value] : json.items()) {
      if (value.is_number_integer() && value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX) {
        values_[key] = int(value.get<int64_t>());
      } else if (value.is_number_float() && std::isfinite(value.get<double>())) {
        values_[key] = float(value.get<double>());
      } else if (value.is_string()) {
        values_[key] = value.get<std::string>();
      } else {
        problem = "the value of \"" + key + "\" is not an integer, number or text";
        break;
      }
    }
  }
  if (problem.empty()) return;

  values_.clear();
  std::filesystem::path aside = path_;
  aside += ".corrupt-" + std::to_string(std::time(nullptr));
  std::filesystem::rename(path_, aside, ec);
  if (ec)
    log_error("Stored settings {} are damaged ({}), and could not be moved aside: {}; starting with empty settings",
              path_.string(), problem, ec.message());
  else
    log_error("Stored settings {} are damaged ({}); moved aside as {} and starting with empty settings",
              path_.string(), problem, aside.string());
}

int Prefs::get_int(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return fallback;
}

float Prefs::get_float(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return fallback;
}

std::string Prefs::get_string(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return fallback;
}

void Prefs::set_int(const std::string& key, int value) {
  values_[key] = value;
  dirty_ = true;
}

void Prefs::set_float(const std::string& key, float value) {
  values_[key] = value;
  dirty_ = true;
}

void Prefs::set_string(const std::string& key, std::string value) {
  values_[key] = std::move(value);
  dirty_ = true;
}

bool Prefs::has(const std::string& key) const { return values_.count(key) != 0; }

void Prefs::erase(const std::string& key) {
  if (values_.erase(key)) dirty_ = true;
}

void Prefs::erase_all() {
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

bool Prefs::flush() {
  if (path_.empty() || !dirty_) return true;
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (auto& [key, value] : values_) {
    if (auto* i = std::get_if<int>(&value)) json[key] = *i;
    else if (auto* f = std::get_if<float>(&value)) json[key] = std::isfinite(*f) ? double(*f) : 0.0;
    else json[key] = std::get<std::string>(value);
  }
  // Invalid UTF-8 in a text value is replaced rather than failing the whole write.
  std::string text = json.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  if (!write_file_atomically(path_, text)) {
    log_error("Could not write stored settings {}: {}", path_.string(), std::strerror(errno));
    return false;
  }
  dirty_ = false;
  return true;
}

}  // namespace eng
