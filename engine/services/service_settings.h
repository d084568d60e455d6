#pragma once
// Settings of the vendor-service stand-ins: small JSON files in the content folder's services/
// (data/services/ in the source tree). No real vendor keys live there: keys and unit ids are
// empty or documented dummies.
#include <cstdint>
#include <string>

#include "engine/core/saved_text.h"

namespace eng::services {

// The JSON object of content_dir()/services/<file>. A missing file gives an empty object; a
// file that is not a JSON object is logged and also gives an empty object.
Json load_settings(const std::string& file);

// Typed reads with a fallback when the key is missing or of the wrong kind.
std::string setting_string(const Json& j, const char* key, const std::string& fallback = "");
double setting_number(const Json& j, const char* key, double fallback);
// A whole number within [lo, hi]; the fallback also when the value is out of range or has a
// fraction (never an out-of-range conversion).
int64_t setting_integer(const Json& j, const char* key, int64_t fallback, int64_t lo, int64_t hi);
bool setting_bool(const Json& j, const char* key, bool fallback);

}  // namespace eng::services
