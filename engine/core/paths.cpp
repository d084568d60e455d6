/*
 * Picks and remembers the two folders the game works from. A folder given to a setter wins;
 * otherwise the first call to data_dir or content_dir works out a default and stores it, so later
 * changes to the environment go unnoticed. The getters return references to the stored paths,
 * which a later setter call changes.
 */
#include "engine/core/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace eng::paths {
namespace {

std::filesystem::path g_data_dir;
std::filesystem::path g_content_dir;

}  // namespace

std::filesystem::path default_data_dir() {
  // An empty variable counts as unset: with XDG_DATA_HOME empty and HOME=/home/p the result is
  // /home/p/.local/share/railhaul.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "railhaul";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "railhaul";
  return std::filesystem::current_path() / "railhaul-data";
}

bool prepare_data_dir(const std::filesystem::path& dir, std::string& problem) {
  std::error_code ec;
  if (!std::filesystem::exists(dir, ec)) {
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      problem = "cannot create " + dir.string() + ": " + ec.message();
      return false;
    }
  }
  // The exists test above also passes for a plain file, so the type needs its own check.
  if (!std::filesystem::is_directory(dir, ec)) {
    problem = dir.string() + " is not a directory";
    return false;
  }
  // Creating a file in a folder takes search permission as well as write permission.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    problem = "cannot write in " + dir.string();
    return false;
  }
  return true;
}

void set_data_dir(std::filesystem::path dir) { g_data_dir = std::move(dir); }
const std::filesystem::path& data_dir() {
  // An empty path means "not set", so setting one brings the default back.
  if (g_data_dir.empty()) g_data_dir = default_data_dir();
  return g_data_dir;
}

void set_content_dir(std::filesystem::path dir) { g_content_dir = std::move(dir); }
const std::filesystem::path& content_dir() {
  if (g_content_dir.empty()) {
    if (const char* env = std::getenv("RAILHAUL_CONTENT_DIR"); env && *env) g_content_dir = env;
    else g_content_dir = RAILHAUL_DEFAULT_CONTENT_DIR;
  }
  return g_content_dir;
}

}  // namespace eng::paths
