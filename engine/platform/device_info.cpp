/*
 * Answers questions about the Linux machine from system calls, the environment and files under
 * /sys, /proc and /etc. The model, memory, language, id and reachability answers first look in one
 * shared set of overrides, so a value set there hides the real one until the overrides are
 * replaced. The other answers take no override. A source that gives nothing leads to a fixed
 * fallback value, not to an error.
 */
#include "engine/platform/device_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <utility>

namespace eng::device {
namespace {

Overrides g_overrides;

// A file that cannot be opened gives an empty string, the same as an empty first line, so callers
// test only for empty.
std::string read_first_line(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

}  // namespace

void set_overrides(const Overrides& o) { g_overrides = o; }

std::string model() {
  if (g_overrides.model) return *g_overrides.model;
  std::string name = read_first_line("/sys/devices/virtual/dmi/id/product_name");
  if (name.empty() || name == "To be filled by O.E.M.") name = "Linux PC";
  return name;
}

std::string operating_system() {
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release;
}

std::string platform_name() { return "Linux"; }

// The 64-bit product keeps the byte count from overflowing: 4194304 pages of 4096 bytes are
// 17179869184 bytes, which gives 16384. The result is 0 when the system does not tell.
int system_memory_mb() {
  if (g_overrides.system_memory_mb) return *g_overrides.system_memory_mb;
  long pages = sysconf(_SC_PHYS_PAGES);
  long page = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page <= 0) return 0;
  return int((int64_t(pages) * page) / (1024 * 1024));
}

std::string system_language() {
  if (g_overrides.system_language) return *g_overrides.system_language;
  const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string_view lang;
  // The first variable that is set and not empty wins, in the order POSIX gives them; an empty one
  // counts as unset.
  for (const char* v : vars)
    if (const char* s = std::getenv(v); s && *s) {
      lang = s;
      break;
    }
  // The locale's language code, mapped onto the English names the game's language table uses.
  static const std::pair<std::string_view, const char*> kNames[] = {
      {"ru", "Russian"},   {"be", "Belarusian"}, {"pl", "Polish"},     {"fr", "French"},     {"pt", "Portuguese"},
      {"de", "German"},    {"it", "Italian"},    {"es", "Spanish"},    {"tr", "Turkish"},    {"id", "Indonesian"},
      {"hi", "Hindi"},     {"ms", "Malay"},      {"vi", "Vietnamese"}, {"zh", "Chinese"},    {"th", "Thai"},
      {"ko", "Korean"},    {"ja", "Japanese"},   {"uk", "Ukrainian"},  {"kk", "Kazakh"},     {"en", "English"}};
  // Cuts at the territory, encoding or modifier: "pt_BR.UTF-8" becomes "pt". Without any of these
  // marks the search gives npos, and the minimum keeps the whole text. "C" or an unset locale
  // matches no entry and ends as English.
  std::string_view code = lang.substr(0, std::min(lang.find_first_of("_.@"), lang.size()));
  for (const auto& [c, name] : kNames)
    if (code == c) return name;
  return "English";
}

std::string unique_id() {
  if (g_overrides.unique_id) return *g_overrides.unique_id;
  std::string id = read_first_line("/etc/machine-id");
  return id.empty() ? "unknown-device" : id;
}

std::string application_version() { return RAILHAUL_VERSION; }

Reachability internet_reachability() {
  if (g_overrides.reachability) return *g_overrides.reachability;
  // A desktop with any network interface up other than loopback counts as on the local area.
  std::ifstream in("/proc/net/route");
  // If the route table cannot be opened, both reads fail and the answer is not_reachable.
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line))
    if (!line.empty() && !line.starts_with("lo")) return Reachability::via_local_area;
  return Reachability::not_reachable;
}

}  // namespace eng::device
