#pragma once
// Opens web addresses in the platform's browser. Only http(s) addresses are opened. Headless
// runs and code running without a frame driver (tests, tools) record the address instead of
// opening it; the record can be read and cleared.
#include <string>
#include <vector>

namespace eng {

// True when the address was opened (or recorded).
bool open_link(const std::string& url);
// The addresses recorded instead of opened, oldest first.
const std::vector<std::string>& recorded_links();
void clear_recorded_links();

}  // namespace eng
