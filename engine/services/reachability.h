#pragma once
// Internet reachability as the device reports it. The desktop answers "reachable" unless a
// setting or a test says otherwise.
#include <functional>

namespace eng {

bool internet_reachable();
// Replaces the answer (nullptr restores the default).
void set_internet_reachability(std::function<bool()> probe);

}  // namespace eng
