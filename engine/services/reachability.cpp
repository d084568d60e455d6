/*
 * Asks the installed probe when there is one, else counts every device state except not_reachable
 * as online; nothing is cached between calls.
 */
#include "engine/services/reachability.h"

#include "engine/platform/device_info.h"

namespace eng {
namespace {
std::function<bool()>& probe() {
  static std::function<bool()> p;
  return p;
}
}  // namespace

bool internet_reachable() {
  auto& p = probe();
  return p ? p() : device::internet_reachability() != device::Reachability::not_reachable;
}

void set_internet_reachability(std::function<bool()> fn) { probe() = std::move(fn); }

}  // namespace eng
