/*
 * Keeps typed settings in a map in memory and moves them to and from one JSON file. The
 * constructor loads the file; the setters change the map and mark it dirty; flush turns the map
 * into text and hands it to write_file_atomically. Changes therefore reach the disk only through
 * flush, which the store does not call by itself. When load cannot accept a file, move_aside
 * renames it, so its contents survive the next flush.
 */
#include "engine/core/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/outside_file.h"

namespace eng {

namespace {

Prefs& fallback_store() {
  static Prefs store;
  return store;
}
Prefs* g_installed = nullptr;

bool write_all(int fd, std::string_view data) {
  // A write may take only part of the data: if 4 of 10 bytes go out, the view shrinks to the last
  // 6 and the loop goes on.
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

bool write_file_atomically(const std::filesystem::path& path, std::string_view contents, unsigned mode,
                           const std::filesystem::path& temporary) {
  std::filesystem::path tmp = temporary;
  if (tmp.empty()) {
    tmp = path;
    tmp += ".tmp";
  }
  // A leftover from an interrupted write goes; O_EXCL|O_NOFOLLOW then refuse anything planted there.
  ::unlink(tmp.c_str());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
  if (fd < 0) return false;
  // The mode given to open is cut by the umask, so fchmod sets it again in full. The fsync has to
  // come before the rename, or a crash could leave the final name on incomplete contents.
  bool ok = ::fchmod(fd, mode_t(mode)) == 0 && write_all(fd, contents) && ::fsync(fd) == 0;
  int saved_errno = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    // With ok still true the failure is the rename's, and its errno must be taken before unlink
    // can change it.
    if (ok) saved_errno = errno;
    ::unlink(tmp.c_str());
    errno = saved_errno;
    return false;
  }
  // Make the rename itself durable.
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  // Failing to open or sync the folder does not fail the call, because the new file is already in
  // place under its final name.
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
  outside::FileText file = outside::read_file(path_, outside::kMaxPrefsBytes, "Stored settings");
  // No file yet simply means an empty store, and nothing is moved aside.
  if (file.status == outside::FileText::Status::missing) return;

  std::string problem = file.problem;
  if (file.ok()) {
    auto json = nlohmann::json::parse(file.text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
      problem = "not valid JSON";
    } else if (!json.is_object()) {
      problem = "not a JSON object";
    } else {
      for (auto& [key, value] : json.items()) {
        // An integer such as 3000000000 does not fit an int, and the parser does not class it as a
        // float either, so it ends in the error branch below.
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
  }
  if (problem.empty()) return;

  // One bad value rejects the whole file, so the entries read before it are dropped too.
  values_.clear();
  std::filesystem::path aside;
  if (!move_aside(path_, ".corrupt-", aside))
    log_error("Stored settings {} are damaged ({}), and could not be moved aside: {}; starting with empty settings",
              path_.string(), problem, std::strerror(errno));
  else
    log_error("Stored settings {} are damaged ({}); moved aside as {} and starting with empty settings",
              path_.string(), problem, aside.string());
}

bool move_aside(const std::filesystem::path& path, std::string_view tag, std::filesystem::path& aside) {
  // With the tag ".corrupt-" at time 1000, prefs.json becomes prefs.json.corrupt-1000, then
  // prefs.json.corrupt-1000-1 if that is taken, and so on up to -999.
  const std::string stem = path.string() + std::string(tag) + std::to_string(std::time(nullptr));
  for (int n = 0; n < 1000; ++n) {
    aside = n == 0 ? stem : stem + "-" + std::to_string(n);
    // Never over another file: two damaged files in one second get two names.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EINVAL || errno == ENOSYS) {
      // A file system without the no-replace rename: look first (a race here is harmless).
      std::error_code ec;
      if (std::filesystem::exists(aside, ec)) continue;
      return ::rename(path.c_str(), aside.c_str()) == 0;
    }
    // Only a taken name is worth another try; any other error goes back to the caller in errno.
    if (errno != EEXIST) return false;
  }
  // Set by hand because the exists check above can also use up the names, and it leaves no EEXIST
  // behind.
  errno = EEXIST;
  return false;
}

int Prefs::get_int(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // The stored type must match exactly and nothing is converted: a value stored with set_int gives
  // the fallback when read through get_float. The other two getters work the same way.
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
  // Replaces an earlier value of any type, and marks the store dirty even when the value is the
  // same.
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
  // Must be tested before the clear, which would make the map look as if nothing had been removed.
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

bool Prefs::flush() {
  // A store without a path reports success and stays dirty.
  if (path_.empty() || !dirty_) return true;
  // Only an estimate to save reallocations; the text can still grow past it, for example through
  // escaped characters.
  size_t size = 4;
  for (auto& [key, value] : values_) {
    size += key.size() + 16;
    if (auto* t = std::get_if<std::string>(&value)) size += t->size() + 2;
  }
  std::string text;
  text.reserve(size);
  text += "{";
  bool first = true;
  for (auto& [key, value] : values_) {
    // The separator goes before each entry, so no comma trails the last one. An empty store comes
    // out as "{}".
    text += first ? "\n " : ",\n ";
    first = false;
    json_text::append_string(text, key);
    text += ": ";
    if (auto* i = std::get_if<int>(&value)) {
      json_text::append_integer(text, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
      // A float setting always carries a decimal point or an exponent, so it reads back as one.
      json_text::append_double(text, double(*f));
    } else {
      json_text::append_string(text, std::get<std::string>(value));
    }
  }
  text += first ? "}" : "\n}";
  if (!write_file_atomically(path_, text)) {
    log_error("Could not write stored settings {}: {}", path_.string(), std::strerror(errno));
    return false;
  }
  // Cleared only after a successful write, so a failed flush is tried again by the next one.
  dirty_ = false;
  return true;
}

}  // namespace eng
