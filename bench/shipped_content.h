// The shipped content a scene benchmark runs on: the prefs it is given, the texts and the
// content pack, installed for as long as it lives (and the log quiet below errors). Declare it
// before the benchmark's world, so the world goes first.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/localization/localization.h"
#include "game/content/ContentPack.h"

namespace bench {

struct ShippedContent {
  eng::Localization loc;
  rh::ContentPack pack;

  // `language` empty: the texts' own choice; `adjust` changes the pack before it is installed.
  explicit ShippedContent(eng::Prefs& prefs, const std::string& language = {},
                          const std::function<void(rh::ContentPack&)>& adjust = {}) {
    eng::log::set_min_level(eng::LogLevel::error);
    eng::install_prefs(&prefs);
    loc.load_directory(eng::paths::content_dir() / "localization");
    if (!language.empty()) loc.set_language_code(language, false);
    eng::install_localization(&loc);
    std::vector<std::string> problems;
    rh::ContentPack::read(eng::paths::content_dir() / "content", pack, problems);
    if (adjust) adjust(pack);
    rh::ContentPack::install(&pack);
  }
  ~ShippedContent() {
    rh::ContentPack::install(nullptr);
    eng::install_localization(nullptr);
    eng::install_prefs(nullptr);
  }
  ShippedContent(const ShippedContent&) = delete;
  ShippedContent& operator=(const ShippedContent&) = delete;
};

// Prefs saved in a fresh scratch folder `dir` (emptied first).
inline std::unique_ptr<eng::Prefs> scratch_prefs(const std::filesystem::path& dir) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return std::make_unique<eng::Prefs>(dir / "prefs.json");
}

}  // namespace bench
