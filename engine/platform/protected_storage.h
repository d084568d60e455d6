#pragma once
// Protected storage for secret texts by name (read, write, delete). On desktop Linux the
// entries live in the data directory's secrets/ folder: the folder is mode 0700, each entry is
// one file of mode 0600 named after the entry. Entry names are restricted to letters, digits,
// '_', '-' and '.', 1 to 128 characters, not starting with '.', so a name can never reach
// outside the folder. Values are never logged.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class ProtectedStorage {
 public:
  virtual ~ProtectedStorage() = default;

  // The stored text, or nothing when the entry is missing, unreadable or the name is invalid.
  virtual std::optional<std::string> read(std::string_view name) const = 0;
  // Stores the text durably. False (and a log line without the value) on any failure.
  virtual bool write(std::string_view name, std::string_view value) = 0;
  // Deletes the entry; true when it is gone afterwards (also when it never existed).
  virtual bool erase(std::string_view name) = 0;

  static bool valid_name(std::string_view name);
};

// The file-backed store described above.
class FileProtectedStorage : public ProtectedStorage {
 public:
  explicit FileProtectedStorage(std::filesystem::path dir) : dir_(std::move(dir)) {}

  std::optional<std::string> read(std::string_view name) const override;
  bool write(std::string_view name, std::string_view value) override;
  bool erase(std::string_view name) override;

  const std::filesystem::path& dir() const { return dir_; }

 private:
  bool ensure_dir();

  std::filesystem::path dir_;
};

// The game's store: until one is installed, a FileProtectedStorage on data_dir()/secrets (made
// anew when the data directory changes, so call this each time rather than keeping the reference).
ProtectedStorage& protected_storage();
// Installs `store` (nullptr restores the default). Not owned.
void install_protected_storage(ProtectedStorage* store);

}  // namespace eng
