/*
 * Loads a whole file into memory under a byte limit. read_file opens the path and passes the
 * descriptor to read_descriptor, which checks the type and size first and then counts the bytes
 * again as they arrive. The result carries either the text or a problem. Logging happens in
 * read_file alone, so a direct caller of read_descriptor has to report a refusal itself.
 */
#include "engine/core/outside_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "engine/core/log.h"

namespace eng::outside {

std::string size_text(size_t bytes) {
  // A unit is used only when it divides the count exactly, so nothing is rounded: 65536 gives "64
  // KiB", 1536 stays "1536 bytes".
  if (bytes >= (size_t(1) << 20) && bytes % (size_t(1) << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (size_t(1) << 10) && bytes % (size_t(1) << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

FileText read_descriptor(int fd, size_t max_bytes) {
  FileText r;
  // Stays refused until the read has completed, so the early returns below only need to set a
  // problem.
  r.status = FileText::Status::refused;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    r.problem = std::strerror(errno);
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    r.problem = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
    return r;
  }
  if (st.st_size < 0 || uint64_t(st.st_size) > max_bytes) {
    r.problem = "larger than " + size_text(max_bytes);
    return r;
  }
  // The file may grow while it is read (a sync program writing it): one byte past the limit
  // is enough to tell.
  std::string text(size_t(st.st_size), '\0');
  size_t got = 0;
  for (;;) {
    // A full buffer is no proof of the end; only a read of 0 bytes is. With a limit of 10, an
    // empty file that starts growing gets an 11-byte buffer, and filling it ends the loop as too
    // large.
    if (got == text.size()) {
      if (text.size() > max_bytes) break;
      text.resize(std::min(max_bytes + 1, std::max<size_t>(text.size() * 2, 4096)));
    }
    ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r.problem = std::strerror(errno);
      return r;
    }
    if (n == 0) break;
    got += size_t(n);
  }
  text.resize(got);
  if (got > max_bytes) {
    r.problem = "larger than " + size_text(max_bytes);
    return r;
  }
  r.status = FileText::Status::ok;
  r.text = std::move(text);
  return r;
}

FileText read_file(const std::filesystem::path& path, size_t max_bytes, std::string_view what) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    FileText r;
    // ENOTDIR means a parent in the path is not a folder, so the file cannot exist either.
    if (errno == ENOENT || errno == ENOTDIR) return r;
    r.status = FileText::Status::refused;
    r.problem = std::strerror(errno);
    log_error("{} {} refused: {}", what, path.string(), r.problem);
    return r;
  }
  FileText r = read_descriptor(fd, max_bytes);
  ::close(fd);
  if (r.refused()) log_error("{} {} refused: {}", what, path.string(), r.problem);
  return r;
}

void ignore_file_size_signal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace eng::outside
