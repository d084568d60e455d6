/*
 * Hands the garage settings to the game and checks the same JSON file against the content pack.
 * Garage_settings::get() returns the installed override if there is one, otherwise a copy read
 * from the content folder on first use. That load and check_garage share read_garage_settings, so
 * both apply the same strict reading. They differ on failure: the load logs the problems and falls
 * back to defaults, while check_garage returns them to its caller.
 */
#include "game/menu/Garage_settings.h"

#include <fmt/format.h>

#include <set>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/localization/localization.h"
#include "game/content/StrictRead.h"

namespace rh {

namespace {

const char* const kFile = "scenes/garage.json";
// Not owned: get() dereferences this pointer, so an installed object must outlive its use, until
// another one or nullptr is installed.
const Garage_settings* installed = nullptr;

// On failure a fresh object is returned instead of s, because a failed read may already have
// filled some of its fields.
Garage_settings load_from_content() {
  Garage_settings s;
  std::vector<ContentProblem> problems;
  if (!read_garage_settings(eng::paths::content_dir() / "scenes" / "garage.json", s, problems)) {
    for (const auto& p : problems) eng::log_error("Garage: {}", p.text());
    eng::log_warning("Garage: беру значения гаража по умолчанию");
    return Garage_settings{};
  }
  return s;
}

// A new tile kind has to be added here too, or check_garage reports every tile using it as
// unknown.
const std::set<std::string>& tile_kinds() {
  static const std::set<std::string> k = {"ads_silver",        "ads_gold",          "ads_blueprint",   "ads_engine_bonus",
                                          "ads_water_bonus",   "ads_sand_bonus",    "ads_crew",        "ads_train",
                                          "gudok",             "gold_engine_bonus", "gold_water_bonus", "gold_sand_bonus"};
  return k;
}

// Searching backwards from position 0 can match only at the start, so this is a case-sensitive
// prefix test; an empty string fails it.
bool web_address(const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }

}  // namespace

// The override is tested on every call, so it also wins after the file has been read. The file is
// read once per process: after install(nullptr) the first loaded values come back, without a new
// read.
const Garage_settings& Garage_settings::get() {
  if (installed) return *installed;
  static const Garage_settings s = load_from_content();
  return s;
}

// Affects later get() calls only; a reference obtained earlier still points at the previous
// settings.
void Garage_settings::install(const Garage_settings* s) { installed = s; }

bool is_store_tile_kind(const std::string& kind) { return tile_kinds().count(kind) != 0; }

// Problems carry the fixed name kFile whatever path was read, so reports look the same for any
// content root. After false, `out` must not be relied on.
bool read_garage_settings(const std::filesystem::path& file, Garage_settings& out, std::vector<ContentProblem>& problems) {
  auto j = strict::load_json(file, kFile, problems);  // bounded, like every content file
  if (!j) return false;
  return strict::read_one(*j, kFile, out, problems);
}

// Collects every broken rule instead of stopping at the first; an empty result means none was
// found. Only a failed read ends it early, since the later rules would then judge default or
// half-read values.
std::vector<ContentProblem> check_garage(const ContentPack& pack, const eng::Localization& texts,
                                         const std::filesystem::path& root) {
  std::vector<ContentProblem> out;
  auto bad = [&](const std::string& file, const std::string& field, const std::string& message) {
    out.push_back({file, field, message});
  };
  Garage_settings s;
  if (!read_garage_settings(root / "scenes" / "garage.json", s, out)) return out;

  // Paths are relative to root. The error_code overload reports failure without throwing, so a
  // path that cannot be examined counts as missing, and so does a directory.
  auto sprite = [&](const std::string& file, const std::string& field, const std::string& path) {
    std::error_code ec;
    if (path.empty())
      bad(file, field, "no icon (the garage shows it)");
    else if (!std::filesystem::is_regular_file(root / path, ec))
      bad(file, field, "\"" + path + "\" is missing");
  };
  // Only English and Russian must have the term; gaps in other languages are not reported.
  auto term = [&](const std::string& field, const std::string& key) {
    for (const std::string& code : texts.language_codes()) {
      if (code != "en" && code != "ru") continue;
      if (!texts.lookup(code, key).found()) bad(kFile, field, fmt::format("term \"{}\" missing in {}", key, code));
    }
  };
  // An id is an index into pack.Trains: with 12 locomotives, 0 to 11 pass and 12 is reported.
  auto train = [&](const std::string& field, int32_t id) {
    if (id < 0 || size_t(id) >= pack.Trains.size())
      bad(kFile, field, fmt::format("locomotive {} does not exist (there are {})", id, pack.Trains.size()));
  };

  if (s.timer.minutesToOpen <= 0) bad(kFile, "timer.minutesToOpen", "must be above 0");
  if (s.timer.goldCountTimer < 0) bad(kFile, "timer.goldCountTimer", "must not be negative");
  for (int32_t p : {s.crew.GoldLerningPercent, s.crew.SilverLerningPercent, s.crew.AdsLerningPercent})
    if (p < 0 || p > 100) bad(kFile, "crew", fmt::format("training percent {} outside 0..100", p));
  if (s.calendar.empty()) bad(kFile, "calendar", "the calendar needs at least one day");
  for (size_t i = 0; i < s.calendar.size(); ++i) {
    const Garage_day& d = s.calendar[i];
    std::string f = fmt::format("calendar[{}]", i);
    for (int32_t v : {d.Gold, d.Silver, d.blueprint, d.SandBonus, d.WaterBonus, d.EngineBonus})
      if (v < 0) bad(kFile, f, "bonus amounts must not be negative");
    sprite(kFile, f + ".icon", d.icon.path);
  }
  if (s.review.minStar < 1 || s.review.minStar > 5) bad(kFile, "review.minStar", "must be 1..5");
  if (!web_address(s.review.StoreURL)) bad(kFile, "review.StoreURL", "not a web address");
  for (size_t i = 0; i < s.review.id_trains.size(); ++i) train(fmt::format("review.id_trains[{}]", i), s.review.id_trains[i]);
  for (size_t i = 0; i < s.offers.size(); ++i) {
    train(fmt::format("offers[{}].id_Train", i), s.offers[i].id_Train);
    // The negated comparison also catches NaN, for which `< 0` would be false. lineup.delta_X
    // below is tested the same way.
    if (!(s.offers[i].percent_show >= 0)) bad(kFile, fmt::format("offers[{}].percent_show", i), "must not be negative");
  }
  for (size_t t = 0; t < s.tabs.size(); ++t) {
    term(fmt::format("tabs[{}].name", t), s.tabs[t].name);
    for (size_t i = 0; i < s.tabs[t].tiles.size(); ++i) {
      const Garage_tile& tile = s.tabs[t].tiles[i];
      std::string f = fmt::format("tabs[{}].tiles[{}]", t, i);
      if (!is_store_tile_kind(tile.kind)) bad(kFile, f + ".kind", "unknown tile kind \"" + tile.kind + "\"");
      // For ads_train the amount is a locomotive id, so it must exist in the pack; for the other
      // kinds it only has to be zero or more.
      if (tile.kind == "ads_train") train(f + ".amount", tile.amount);
      else if (tile.amount < 0) bad(kFile, f + ".amount", "must not be negative");
      term(f + ".title", tile.title);
      sprite(kFile, f + ".icon", tile.icon.path);
    }
  }
  // x and y are the ends of a range: 1 and 3 pass, 3 and 1 are reported, equal ends are allowed.
  if (s.badges.TimeBetweenNotify.x < 0 || s.badges.TimeBetweenNotify.y < s.badges.TimeBetweenNotify.x)
    bad(kFile, "badges.TimeBetweenNotify", "needs 0 <= x <= y");
  // The first entry spells out std::pair so that the list's type can be deduced; the braced
  // entries after it convert to that type.
  for (const auto& [field, url] : {std::pair{"links.PrivacyURL", s.links.PrivacyURL}, {"links.RulesURL", s.links.RulesURL},
                                   {"links.CallBackURL", s.links.CallBackURL}, {"links.VkURL", s.links.VkURL},
                                   {"links.DiscordURl", s.links.DiscordURl}})
    if (!web_address(url)) bad(kFile, field, "not a web address");
  if (!(s.lineup.delta_X > 0)) bad(kFile, "lineup.delta_X", "must be above 0");

  // Icons of the records the garage shows.
  for (const char* part : {"engine", "wheels", "filter", "water", "sand", "fuel"})
    sprite("sprites/garage", part, fmt::format("sprites/garage/part_{}.svg", part));
  // Icons set by other content files are reported under those files, so the message leads to the
  // place to correct.
  for (size_t i = 0; i < pack.Perks.perks.size(); ++i)
    sprite("content/perks.json", fmt::format("perks[{}].icon", i), pack.Perks.perks[i].icon.path);
  for (size_t i = 0; i < pack.Regions.size(); ++i)
    sprite("content/regions.json", fmt::format("[{}].icon", i), pack.Regions[i].icon.path);
  // Visits every wear of every skin of one crew member; a problem reads like
  // "Driver.Skins[0].Wears[2].icon".
  auto crew = [&](const char* who, const Crew_person_data_sm& m) {
    for (size_t k = 0; k < m.Skins.size(); ++k)
      for (size_t w = 0; w < m.Skins[k].Wears.size(); ++w)
        sprite("content/crew.json", fmt::format("{}.Skins[{}].Wears[{}].icon", who, k, w), m.Skins[k].Wears[w].icon.path);
  };
  crew("Driver", pack.Crew.Driver);
  crew("Mechanic", pack.Crew.Mechanic);
  return out;
}

}  // namespace rh
