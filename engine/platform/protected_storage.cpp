/*
 * Keeps each secret as one file in a private folder and hands out the store that the game uses.
 * Read, write and erase first check the entry name, since it becomes a file name directly. Writing
 * also creates or repairs the folder, while reading and erasing take it as it is. An installed
 * store takes precedence over the file-backed default.
 */
#include "engine/platform/protected_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/outside_file.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"

namespace eng {
namespace {

constexpr size_t kMaxName = 128;

ProtectedStorage* g_installed = nullptr;

}  // namespace

// Leaving out '/' and a leading '.' rules out "..", hidden files and paths into other folders. The
// explicit ranges do not depend on the locale, and bytes outside ASCII are refused.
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
  // lstat does not follow a symbolic link, so a link in the folder's place is reported as not a
  // directory, even if it points to one.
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
  // EEXIST is accepted because another process may create the folder between the lstat above and
  // this call.
  if (::mkdir(dir_.c_str(), 0700) != 0 && errno != EEXIST) {
    log_error("Protected storage {}: cannot create: {}", dir_.string(), std::strerror(errno));
    return false;
  }
  // mkdir is subject to the umask only in the direction of fewer rights; make it exact.
  ::chmod(dir_.c_str(), 0700);
  return true;
}

// Opens the entry once and does the reading, the mode check and the tightening on that descriptor,
// so all of them concern the same file even if the name is replaced meanwhile. The descriptor
// stays open after read_descriptor and must be closed on each way out.
std::optional<std::string> FileProtectedStorage::read(std::string_view name) const {
  if (!valid_name(name)) {
    log_error("Protected storage: refused an invalid entry name");
    return std::nullopt;
  }
  const std::filesystem::path path = dir_ / std::string(name);
  // O_NONBLOCK: a FIFO planted here is refused, not waited on.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // A missing entry is a normal answer and is not logged; other failures are, such as a symbolic
    // link, which O_NOFOLLOW refuses.
    if (errno != ENOENT) log_error("Protected storage: cannot read entry {}: {}", name, std::strerror(errno));
    return std::nullopt;
  }
  outside::FileText value = outside::read_descriptor(fd, outside::kMaxSecretBytes);
  if (!value.ok()) {
    log_error("Protected storage: entry {} is not a readable secret ({})", name, value.problem);
    ::close(fd);
    return std::nullopt;
  }
  // An entry others can read (copied in by hand, or from an older build) is closed to them.
  struct stat st {};
  // The mask 077 picks the group and other bits: 0644 leaves 044 and is tightened, 0600 leaves 0.
  // If tightening fails, the value is still returned.
  if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) {
    if (::fchmod(fd, 0600) == 0)
      log_warning("Protected storage: entry {} was readable by others; now only by this user", name);
    else
      log_error("Protected storage: entry {} is readable by others and cannot be restricted: {}", name,
                std::strerror(errno));
  }
  ::close(fd);
  return std::move(value.text);
}

bool FileProtectedStorage::write(std::string_view name, std::string_view value) {
  if (!valid_name(name)) {
    log_error("Protected storage: refused an invalid entry name");
    return false;
  }
  // Checked on every write, so a folder removed or opened up since the last one is put right
  // first.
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
  // A missing file counts as success, because the caller wants the entry gone.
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
