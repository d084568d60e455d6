#pragma once
// Stored settings: a key -> value store of integers, floats and texts, kept in memory and
// written to one JSON file (prefs.json) on flush. The write is atomic (temporary file, fsync,
// rename), so a crash at any moment leaves either the old file or the new one: values set
// together between two flushes reach the disk together.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class Prefs {
 public:
  using Value = std::variant<int, float, std::string>;

  // An in-memory store (flush does nothing until a path is set).
  Prefs() = default;
  // Opens the store at `path`. A file that cannot be read as a JSON object of ints, floats and
  // strings (or is not a regular file, or is past its size limit) is moved aside as
  // "<path>.corrupt-<unix time>[-n]", logged, and the store starts empty.
  explicit Prefs(std::filesystem::path path);

  int get_int(const std::string& key, int fallback = 0) const;
  float get_float(const std::string& key, float fallback = 0.0f) const;
  std::string get_string(const std::string& key, const std::string& fallback = "") const;

  void set_int(const std::string& key, int value);
  void set_float(const std::string& key, float value);
  void set_string(const std::string& key, std::string value);

  bool has(const std::string& key) const;
  void erase(const std::string& key);
  void erase_all();

  // Writes the store to disk when anything changed since the last flush. Returns false (and
  // logs) when the file could not be written; the values stay in memory.
  bool flush();

  const std::filesystem::path& path() const { return path_; }
  const std::map<std::string, Value>& values() const { return values_; }

 private:
  void load();

  std::filesystem::path path_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
};

// The game's store. Until one is installed, an in-memory store serves.
Prefs& prefs();
// Installs `store` as the game's store (nullptr restores the in-memory one). Not owned.
void install_prefs(Prefs* store);

// Writes `contents` to `path` atomically: a temporary file beside it (`temporary`, by default
// `path` + ".tmp"; created afresh, never through a symbolic link), fsync, rename, fsync of the
// folder. The file gets `mode` whatever the umask. Returns false on any failure (errno tells
// why), leaving the old file in place.
bool write_file_atomically(const std::filesystem::path& path, std::string_view contents, unsigned mode = 0644,
                           const std::filesystem::path& temporary = {});

// Renames `path` to "<path><tag><unix time>", adding "-1", "-2"… when that name is taken, so
// nothing is ever renamed over. Returns false (errno tells why) when it could not.
bool move_aside(const std::filesystem::path& path, std::string_view tag, std::filesystem::path& aside);

}  // namespace eng
