#include "engine/services/reachability.h"

namespace eng {
namespace {
std::function<bool()>& probe() {
  static std::function<bool()> p;
  return p;
}
}  // namespace

bool internet_reachable() {
  auto& p = probe();
  return p ? p() : true;
}

void set_internet_reachability(std::function<bool()> fn) { probe() = std::move(fn); }

}  // namespace eng
