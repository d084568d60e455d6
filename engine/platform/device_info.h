#pragma once
// What the game asks of the device: model name, memory, language, platform, a stable id,
// internet reachability. Tests and tools may override each answer.
#include <cstdint>
#include <optional>
#include <string>

namespace eng::device {

enum class Reachability { not_reachable, via_carrier, via_local_area };

std::string model();               // e.g. "ThinkPad X1 Carbon"
std::string operating_system();    // e.g. "Linux 6.1.0"
std::string platform_name();       // "Linux"
int system_memory_mb();
std::string system_language();     // English name, e.g. "English", "Russian"
std::string unique_id();           // stable per machine
std::string application_version(); // the game's version
Reachability internet_reachability();

struct Overrides {
  std::optional<std::string> model;
  std::optional<std::string> system_language;
  std::optional<std::string> unique_id;
  std::optional<Reachability> reachability;
  std::optional<int> system_memory_mb;
};
// Replaces the answers set in `o` (tests, the command line). Reset with an empty Overrides.
void set_overrides(const Overrides& o);

}  // namespace eng::device
