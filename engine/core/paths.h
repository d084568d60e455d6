#pragma once
// Where the game's files live.
//   data dir:    the player's files (prefs.json, log.txt, analytics, cloud/, secrets/...):
//                --data-dir, else $XDG_DATA_HOME/railhaul, else ~/.local/share/railhaul.
//   content dir: the designer content shipped with the game (data/ in the source tree);
//                $RAILHAUL_CONTENT_DIR overrides it.
#include <filesystem>
#include <optional>
#include <string>

namespace eng::paths {

// The folder the command line (or the environment) names, not yet created.
std::filesystem::path default_data_dir();

// Creates `dir` when missing and checks that files can be written in it. On failure returns
// false and sets `problem`.
bool prepare_data_dir(const std::filesystem::path& dir, std::string& problem);

void set_data_dir(std::filesystem::path dir);
const std::filesystem::path& data_dir();

void set_content_dir(std::filesystem::path dir);
const std::filesystem::path& content_dir();

}  // namespace eng::paths
