#include "engine/platform/protected_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"

namespace eng {
namespace {

constexpr size_t kMaxName = 128;
constexpr off_t kMaxValue = 64 * 1024;

ProtectedStorage* g_installed = nullptr;

}  // namespace

bool ProtectedStorage::valid_name(std::string_view name) {
  if (name.empty() || name.size() > kMaxName || name.front() == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.';
    if (!ok) return false;
  }
  return true;
}

bool FileProtectedStorage::ensure_dir() {
  struct stat st {};
  if (::lstat(dir_.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) {
      log_error("Protected storage {} is not a directory", dir_.string());
      return false;
    }
    if ((st.st_mode & 0777) != 0700 && ::chmod(dir_.c_str(), 0700) != 0) {
      log_error("Protected storage {}: cannot restrict access: {}", dir_.string(), std::strerror(errno));
      return false;
    }
    return true;
  }
  std::error_code ec;
  if (!dir_.parent_path().empty()) std::filesystem::create_directories(dir_.parent_path(), ec);
  if (::mkdir(dir_.c_str(), 0700) != 0 && errno != EEXIST) {
    log_error("Protected storage {}: cannot create: {}", dir_.string(), std::strerror(errno));
    return false;
  }
  // mkdir is subject to the umask only in the direction of fewer rights; make it exact.
  ::chmod(dir_.c_str(), 0700);
  return true;
}

std::optional<std::string> FileProtectedStorage::read(std::string_view name) const {
  if (!valid_name(name)) {
    log_error("Protected storage: refused an invalid entry name");
    return std::nullopt;
  }
  const std::filesystem::path path = dir_ / std::string(name);
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) log_error("Protected storage: cannot read entry {}: {}", name, std::strerror(errno));
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxValue) {
    log_error("Protected storage: entry {} is not a readable secret", name);
    ::close(fd);
    return std::nullopt;
  }
  std::string value(size_t(st.st_size), '\0');
  size_t got = 0;
  while (got < value.size()) {
    ssize_t n = ::read(fd, value.data() + got, value.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  ::close(fd);
  value.resize(got);
  return value;
}

bool FileProtectedStorage::write(std::string_view name, std::string_view value) {
  if (!valid_name(name)) {
    log_error("Protected storage: refused an invalid entry name");
    return false;
  }
  if (!ensure_dir()) return false;
  const std::filesystem::path path = dir_ / std::string(name);
  // Entry names never start with a dot, so the temporary file cannot be an entry.
  if (!write_file_atomically(path, value, 0600, dir_ / (".tmp-" + std::string(name)))) {
    log_error("Protected storage: cannot write entry {}: {}", name, std::strerror(errno));
    return false;
  }
  return true;
}

bool FileProtectedStorage::erase(std::string_view name) {
  if (!valid_name(name)) {
    log_error("Protected storage: refused an invalid entry name");
    return false;
  }
  const std::filesystem::path path = dir_ / std::string(name);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    log_error("Protected storage: cannot delete entry {}: {}", name, std::strerror(errno));
    return false;
  }
  return true;
}

ProtectedStorage& protected_storage() {
  if (g_installed) return *g_installed;
  // Rebuilt when the data directory changes (tests and the command line set it late).
  static std::unique_ptr<FileProtectedStorage> fallback;
  std::filesystem::path dir = paths::data_dir() / "secrets";
  if (!fallback || fallback->dir() != dir) fallback = std::make_unique<FileProtectedStorage>(dir);
  return *fallback;
}

void install_protected_storage(ProtectedStorage* store) { g_installed = store; }

}  // namespace eng
