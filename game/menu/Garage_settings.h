#pragma once
// The garage's designer values (data/scenes/garage.json): the new-train timer, crew training,
// the daily calendar, the rating window, the store's offers, tabs and tiles, the badges, the
// language groups of the first start, the line-up and the outside links. Read strictly: a
// misspelt member or a value of the wrong kind is a problem naming the file and field.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/saved_text.h"
#include "game/content/ContentCheck.h"

namespace eng {
class Localization;
}

namespace rh {

struct Garage_timer {
  int32_t minutesToOpen = 50;
  int32_t goldCountTimer = 50;
  RH_SAVED_FIELDS(minutesToOpen, goldCountTimer)
};

struct Garage_crew {
  int32_t GoldLerningCost = 100;
  int32_t GoldLerningPercent = 50;
  int32_t SilverLerningCost = 100;
  int32_t SilverLerningPercent = 50;
  int32_t AdsLerningPercent = 50;
  RH_SAVED_FIELDS(GoldLerningCost, GoldLerningPercent, SilverLerningCost, SilverLerningPercent, AdsLerningPercent)
};

struct Garage_day {
  int32_t Gold = 0;
  int32_t Silver = 0;
  int32_t blueprint = 0;
  int32_t SandBonus = 0;
  int32_t WaterBonus = 0;
  int32_t EngineBonus = 0;
  eng::AssetRef icon;
  RH_SAVED_FIELDS(Gold, Silver, blueprint, SandBonus, WaterBonus, EngineBonus, icon)
};

struct Garage_review {
  std::vector<int32_t> rounds{3, 10};
  std::vector<int32_t> id_trains;
  int32_t minStar = 4;
  std::string StoreURL = "https://example.com/railhaul/store";
  RH_SAVED_FIELDS(rounds, id_trains, minStar, StoreURL)
};

struct Garage_offer {
  std::string name;
  int32_t id_Train = 0;
  float percent_show = 1;
  RH_SAVED_FIELDS(name, id_Train, percent_show)
};

// One store tile: what it gives and for what. `kind` names the store operation:
// ads_silver, ads_gold, ads_blueprint, ads_engine_bonus, ads_water_bonus, ads_sand_bonus,
// ads_crew, ads_train, gudok, gold_engine_bonus, gold_water_bonus, gold_sand_bonus.
struct Garage_tile {
  std::string kind;
  int32_t amount = 0;  // count, id or gold price, by kind
  std::string title;   // term key
  eng::AssetRef icon;
  RH_SAVED_FIELDS(kind, amount, title, icon)
};

struct Garage_tab {
  std::string name;  // term key
  std::vector<Garage_tile> tiles;
  RH_SAVED_FIELDS(name, tiles)
};

struct Garage_badges {
  eng::Vec2 TimeBetweenNotify{1, 3};
  eng::Vec2 Scale{0.15f, 0.15f};
  float ScaleTime = 1;
  int32_t Count = 2;
  int32_t AllCount = 2;
  int32_t OpenTab = 0;
  RH_SAVED_FIELDS(TimeBetweenNotify, Scale, ScaleTime, Count, AllCount, OpenTab)
};

struct Garage_language_group {
  std::string targetLanguageName;
  std::string targetLanguageCode;
  std::vector<std::string> triggerLanguages;
  RH_SAVED_FIELDS(targetLanguageName, targetLanguageCode, triggerLanguages)
};

struct Garage_text_size {
  std::string CountryCode;
  int32_t Size = 40;
  RH_SAVED_FIELDS(CountryCode, Size)
};

struct Garage_links {
  std::string PrivacyURL = "https://example.com/railhaul/privacy";
  std::string RulesURL = "https://example.com/railhaul/terms";
  std::string CallBackURL = "https://example.com/railhaul/feedback";
  std::string VkURL = "https://example.com/railhaul/community";
  std::string DiscordURl = "https://example.com/railhaul/chat";
  RH_SAVED_FIELDS(PrivacyURL, RulesURL, CallBackURL, VkURL, DiscordURl)
};

struct Garage_lineup {
  float delta_X = 960;
  eng::Color NotAvailableColor{0.25f, 0.27f, 0.32f, 1};
  RH_SAVED_FIELDS(delta_X, NotAvailableColor)
};

struct Garage_settings {
  Garage_timer timer;
  Garage_crew crew;
  std::vector<Garage_day> calendar;
  Garage_review review;
  std::vector<Garage_offer> offers;
  bool ifGudokOpen = true;
  int32_t CountRace = 2;
  int32_t CountBlueprint = 1;
  std::vector<Garage_tab> tabs;
  Garage_badges badges;
  std::vector<Garage_language_group> language_groups;
  std::vector<Garage_text_size> title_sizes;
  Garage_links links;
  Garage_lineup lineup;
  RH_SAVED_FIELDS(timer, crew, calendar, review, offers, ifGudokOpen, CountRace, CountBlueprint, tabs, badges,
                  language_groups, title_sizes, links, lineup)

  // The settings in use: read from the content folder on first use (defaults, logged, when the
  // file cannot be used; the start-up refuses such a file before).
  static const Garage_settings& get();
  // Replaces the settings in use (tests); nullptr goes back to the file.
  static void install(const Garage_settings* s);
};

// Reads `file` strictly; false with the problems (file "scenes/garage.json", field) otherwise.
bool read_garage_settings(const std::filesystem::path& file, Garage_settings& out, std::vector<ContentProblem>& problems);

// The store tile kinds the store knows.
bool is_store_tile_kind(const std::string& kind);

// The designers' rules on the garage: the file reads, the calendar has days, weights and ids
// name real locomotives, tiles are known kinds with their terms and icons, links are web
// addresses, and the icons the garage shows (parts, perks, regions, crew avatars) exist.
std::vector<ContentProblem> check_garage(const ContentPack& pack, const eng::Localization& texts,
                                         const std::filesystem::path& root);

}  // namespace rh
