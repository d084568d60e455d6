// railhaul-content-check: reads the content pack below a content folder (data/ by default),
// reports every problem with its file and field, and prints the designers' summaries.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/localization/localization.h"
#include "game/content/ContentCheck.h"
#include "game/gameplay/Train/Drive_check.h"
#include "game/gameplay/Wather/Weather_check.h"

namespace {

// Command-line checker for a content folder. It parses the arguments, runs the content check and
// stops with the list of problems if there are any. Only a pack that passes is read again into
// memory for the summaries asked for, which print in a fixed order: economy, drive, terms, rain
// noise. Reports go to standard output and the problem counts to standard error, so the two can be
// redirected apart.
const char* kUsage =
    "usage: railhaul-content-check [DIR] [--terms] [--economy] [--quiet]\n"
    "  DIR        the content folder holding content/, localization/ and sprites/ (default: data)\n"
    "  --terms    print every term key with its text in each language (tab-separated)\n"
    "  --economy  print the economy table by level and each locomotive's upgrade bill\n"
    "  --drive    drive every locomotive on the test rig and check the figures of docs/content.md\n"
    "  --rain-noise  print the rain and snow presets' noise curves rebuilt from their seeds\n"
    "  --quiet    print nothing when the pack has no problems\n"
    "  --help     print this text\n"
    "Exit status: 0 no problems, 1 problems found, 2 bad arguments.\n";

}  // namespace

int main(int argc, char** argv) {
  std::string dir = "data";
  bool terms = false, economy = false, quiet = false, dir_given = false, drive = false, rain_noise = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Help acts as soon as it is reached, so an unknown option placed before it still ends with 2,
    // while one placed after it is not looked at.
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--terms") {
      terms = true;
    } else if (a == "--economy") {
      economy = true;
    } else if (a == "--drive") {
      drive = true;
    } else if (a == "--rain-noise") {
      rain_noise = true;
    } else if (a == "--quiet") {
      quiet = true;
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "railhaul-content-check: unknown option \"%s\"\n%s", a.c_str(), kUsage);
      return 2;
    } else if (dir_given) {
      // A separate flag is needed because dir already holds the default: the test also catches
      // "data" given twice, which a comparison with the default would miss.
      std::fprintf(stderr, "railhaul-content-check: more than one folder given\n%s", kUsage);
      return 2;
    } else {
      dir = a;
      dir_given = true;
    }
  }
  // The text tables log what they read; the report is what matters here.
  eng::log::set_min_level(eng::LogLevel::warning);

  auto problems = rh::check_content_root(dir);
  // One line per problem on standard output. The count goes to standard error, which keeps the
  // list clean for a pipe.
  for (const auto& p : problems) std::printf("%s\n", p.text().c_str());
  if (!problems.empty()) {
    std::fprintf(stderr, "railhaul-content-check: %zu problem(s) in %s\n", problems.size(), dir.c_str());
    // Leaving here means that the summaries below are not printed for a pack with problems,
    // whatever options were given.
    return 1;
  }
  rh::ContentPack pack;
  std::vector<rh::ContentProblem> unused;
  // The check above returns only problems, so the pack is read here to get its data. The second
  // problem list is not looked at, as the check has already passed.
  rh::read_content(std::filesystem::path(dir) / "content", pack, unused);
  if (economy) std::fputs(rh::economy_summary(pack).c_str(), stdout);
  if (drive) {
    std::vector<rh::ContentProblem> driven;
    auto results = rh::drive_check(dir, driven);
    // The full table of results is printed before the problems, so the figures behind a failure
    // can be seen. A failed drive returns 1 at once and skips the terms and noise reports, even if
    // they were asked for.
    std::fputs(rh::drive_summary(results).c_str(), stdout);
    for (const auto& p : driven) std::printf("%s\n", p.text().c_str());
    if (!driven.empty()) {
      std::fprintf(stderr, "railhaul-content-check: %zu drive problem(s)\n", driven.size());
      return 1;
    }
  }
  // Printed after the economy and drive reports whatever the order of the options: "--terms
  // --economy" still gives the economy table first.
  if (terms) {
    eng::Localization texts;
    texts.load_directory(std::filesystem::path(dir) / "localization");
    std::fputs(rh::terms_summary(texts).c_str(), stdout);
  }
  if (rain_noise) {
    std::vector<rh::ContentProblem> read;
    std::fputs(rh::rain_noise_curves(dir, read).c_str(), stdout);
    for (const auto& p : read) std::printf("%s\n", p.text().c_str());
  }
  // The OK line appears only when no report was asked for, so that the output of --terms, for
  // example, holds nothing but the table.
  if (!quiet && !terms && !economy && !drive && !rain_noise)
    std::printf("%s: content pack OK (%zu locomotives, %zu cars, %zu cargo, %zu regions, %zu stations)\n", dir.c_str(),
                pack.Trains.size(), pack.TrainCars.size(), pack.Cargos.size(), pack.Regions.size(), pack.Stantions.size());
  return 0;
}
