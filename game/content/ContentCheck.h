#pragma once
// Reading and checking the content pack (data/content/*.json with the texts of
// data/localization/ and the sprites below data/).
//
//   std::vector<rh::ContentProblem> problems = rh::check_content_root("data");
//   for (auto& p : problems) std::puts(p.text().c_str());
//
// The reader is strict where the saved-game reader is forgiving: a missing or unparsable file, a
// file of the wrong shape, a member that no record has (a misspelt field) or a value of the wrong
// kind is a problem, so that a designer's typo never silently becomes a default. Members left
// out keep the record's defaults.
//
// The checks (check_content) cover: ids equal to list positions, dangling ids and links, level
// tables of unequal or insufficient length, numbers outside the ranges the simulation can use,
// stations that cannot be reached (or left) once their region opens, missing terms in either
// language and missing sprite files. docs/content.md lists the rules and the reasoning.
#include <filesystem>
#include <string>
#include <vector>

#include "game/content/ContentPack.h"

namespace eng {
class Localization;
}

namespace rh {

struct ContentProblem {
  std::string file;   // e.g. "content/trains.json", "localization", "sprites/trains/sparrow.svg"
  std::string field;  // e.g. "[2].engine[1].MaxSpeedKMH"; empty for the whole file
  std::string message;
  std::string text() const;  // "file: field: message"
};

// The files of the pack, in the order they are read (names below data/content/).
const std::vector<std::string>& content_file_names();

// Every term whose key starts with `prefix` in any language, and every key of `extra`, must be
// in every language: one problem ("localization", key, "no text in <code>") for each gap.
void check_terms_in_every_language(const eng::Localization& texts, const std::string& prefix,
                                   const std::vector<std::string>& extra, std::vector<ContentProblem>& out);

// Reads every file of the pack from `dir` (data/content). Returns false with the problems when
// any file is missing, malformed or holds members of the wrong name or kind.
bool read_content(const std::filesystem::path& dir, ContentPack& out, std::vector<ContentProblem>& problems);

// Every rule on a pack read without problems. `texts` holds the term tables; `root` is the
// content root (data/) against which asset paths are resolved.
std::vector<ContentProblem> check_content(const ContentPack& pack, const eng::Localization& texts,
                                          const std::filesystem::path& root);

// Reads data/content and data/localization below `root` and runs every check.
std::vector<ContentProblem> check_content_root(const std::filesystem::path& root);

// Every term key the records build, in list order (cargo, employers with their offer texts,
// regions, stations, locomotives, cars).
std::vector<std::string> content_term_keys(const ContentPack& pack);

// The order in which regions open (the game state's opening rule), and the region whose
// progress opens each entry.
struct RegionOpening {
  int region;
  int after;
};
const std::vector<RegionOpening>& region_opening_order();

// Where the garage's bars top out for each part (Train_data_sm::getSliderValue); a value above
// it shows a full bar and no longer shows progress.
float slider_top(Detail_type type);

// Design-time summaries for the designers.
// Every term of every table: "key<TAB>text in each language", languages in table order.
std::string terms_summary(const eng::Localization& texts);
// The economy table by overall level (factors, upgrade and repair prices, station progress per
// car) followed by each locomotive's upgrade bill.
std::string economy_summary(const ContentPack& pack);

}  // namespace rh
