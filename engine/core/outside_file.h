#pragma once
// Reading files that come from outside the program (the player's data folder, a synced cloud
// folder, the content pack, a --script file): only regular files are read, never more than a
// limit per kind of file, and never in a way that can block (a FIFO or a device opened by
// mistake is refused, not waited on). A refusal is logged with the file and the reason.
//
// The limits, one per kind of file (docs/architecture.md, "Outside data"):
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace eng::outside {

inline constexpr size_t kMaxPrefsBytes = size_t(8) << 20;          // prefs.json (the saved game inside)
inline constexpr size_t kMaxCloudBytes = size_t(8) << 20;          // one saved game in cloud/
inline constexpr size_t kMaxNotificationsBytes = size_t(1) << 20;  // notifications.json
inline constexpr size_t kMaxSecretBytes = size_t(64) << 10;        // one entry of secrets/
inline constexpr size_t kMaxContentBytes = size_t(4) << 20;        // one file of the content pack
inline constexpr size_t kMaxScriptBytes = size_t(1) << 20;         // a --script file
inline constexpr size_t kMaxLogBytes = size_t(4) << 20;            // log.txt before it moves to log.1.txt

struct FileText {
  enum class Status { ok, missing, refused };
  Status status = Status::missing;
  std::string text;     // the contents when ok
  std::string problem;  // why it was refused ("not a regular file", "larger than 8 MiB", ...)
  bool ok() const { return status == Status::ok; }
  bool refused() const { return status == Status::refused; }
};

// Reads `path` whole when it is a regular file of at most `max_bytes` bytes. A missing file is
// `missing` (nothing logged); anything else that cannot be taken is `refused` and logged as
// "<what> <path> refused: <problem>". Symbolic links are followed, and what they lead to must
// be a regular file too.
FileText read_file(const std::filesystem::path& path, size_t max_bytes, std::string_view what);

// The same on an open descriptor (the caller opened it, O_NONBLOCK included, and closes it).
FileText read_descriptor(int fd, size_t max_bytes);

// Bytes in a human unit for messages ("8 MiB", "64 KiB", "512 bytes").
std::string size_text(size_t bytes);

// Writing past the process's file-size limit (ulimit -f) kills it with SIGXFSZ unless the
// signal is ignored; ignored, the write fails with EFBIG, which every writer already logs and
// survives with the old file in place. Called once at start-up.
void ignore_file_size_signal();

}  // namespace eng::outside
