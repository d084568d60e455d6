#pragma once
// Whether the device reports any internet reachability (eng::device), unless a probe set here
// (tests) answers instead.
#include <functional>

namespace eng {

bool internet_reachable();
// Replaces the answer (nullptr restores the default).
void set_internet_reachability(std::function<bool()> probe);

}  // namespace eng
