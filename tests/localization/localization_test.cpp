// Term tables from data/localization, language choice, run-time terms, the fallback to a
// record's own text, and upper-casing.
#include "engine/localization/localization.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/platform/links.h"
#include "engine/ui/graphic.h"
#include "engine/ui/localized_text.h"
#include "game/Data_manager/types/Cargo_data_sm.h"
#include "game/Data_manager/types/Employer_data_sm.h"
#include "game/Data_manager/types/Region_data_sm.h"
#include "game/Data_manager/types/Stantion_data_sm.h"
#include "game/Data_manager/types/Train/TrainCar_data_sm.h"
#include "game/Data_manager/types/Train/Train_data_sm.h"

namespace {

namespace fs = std::filesystem;

// RAILHAUL_SOURCE_DIR has to be defined by the build. The tests read the tables in the source
// tree, so editing a term there can change the results expected below.
const fs::path kTables = fs::path(RAILHAUL_SOURCE_DIR) / "data" / "localization";

// Each test gets its own preferences and term tables. They are installed globally because calls
// such as getName() take no localization argument.
class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::install_prefs(&prefs);
    eng::install_localization(&loc);
    // Every table of the folder loads (each area adds its own <code>.<topic>.json files).
    int tables = 0;
    // The comparison adds 1 for a .json file and 0 for anything else. The loader must report the
    // same total, so a single skipped table stops every test of this fixture.
    for (const auto& e : fs::directory_iterator(kTables)) tables += e.path().extension() == ".json";
    ASSERT_GE(tables, 2);
    ASSERT_EQ(loc.load_directory(kTables), tables);
  }
  // Both installed pointers refer to members of the fixture, which is destroyed right after this,
  // so they are cleared while their targets still exist.
  void TearDown() override {
    eng::install_localization(nullptr);
    eng::install_prefs(nullptr);
  }
  eng::Prefs prefs;  // in memory
  eng::Localization loc;
};

TEST_F(LocalizationTest, EnglishAndRussianTablesLoadWithTheSameKeys) {
  EXPECT_EQ(loc.language_names(), (std::vector<std::string>{"English", "Russian"}));
  EXPECT_EQ(loc.language_codes(), (std::vector<std::string>{"en", "ru"}));
  const auto* en = loc.language_by_code("en");
  const auto* ru = loc.language_by_code("ru");
  // Fatal, because both pointers are dereferenced below.
  ASSERT_TRUE(en && ru);
  std::vector<std::string> en_keys, ru_keys;
  for (const auto& [k, v] : en->terms) {
    en_keys.push_back(k);
    EXPECT_FALSE(v.empty()) << "en " << k;
  }
  for (const auto& [k, v] : ru->terms) {
    ru_keys.push_back(k);
    EXPECT_FALSE(v.empty()) << "ru " << k;
  }
  // The vectors must match element by element, so a key present in only one language fails here
  // even when all texts are filled in.
  EXPECT_EQ(en_keys, ru_keys);
}

// Only the cargo and the station get an explicit index. The other records keep their default ones,
// so the names expected for them also depend on those defaults.
TEST_F(LocalizationTest, TheSameRecordKeyNamesARecordInBothLanguages) {
  rh::Cargo_data_sm coal;
  coal.id = 0;
  rh::Stantion_data_sm station;
  station.id_data = 0;
  rh::Employer_data_sm employer;
  rh::Region_data_sm region;
  rh::Train_data_sm train;
  rh::TrainCar_data_sm car;

  struct Expect {
    const char* code;
    const char* cargo;
    const char* station;
    const char* fabric;
    const char* employer;
    const char* region;
    const char* train;
    const char* level;
    const char* car;
  } langs[] = {
      {"en", "Coal", "Birch Hollow", "Sawmill", "Northern Mining Company", "Pine Forest", "Sparrow", "Level 1",
       "Open wagon"},
      {"ru", "Уголь", "Берёзовая лощина", "Лесопилка", "Северная горная компания", "Сосновый лес", "Воробей",
       "Уровень 1", "Полувагон"},
  };
  // The same record objects are read under both languages without being rebuilt, so a name has to
  // be looked up when it is asked for, not stored at the first call.
  for (const auto& l : langs) {
    ASSERT_TRUE(loc.set_language_code(l.code));
    EXPECT_EQ(coal.getName(), l.cargo);
    EXPECT_EQ(station.getName(), l.station);
    EXPECT_EQ(station.getFabricName(), l.fabric);
    EXPECT_FALSE(station.getDescription().empty());
    // A result equal to the field would mean that the term was not found and the record's own text
    // came back.
    EXPECT_NE(station.getResourcesName(), station.ResourceName);
    EXPECT_EQ(employer.getName(), l.employer);
    EXPECT_EQ(region.getName(), l.region);
    EXPECT_EQ(train.getName(), l.train);
    EXPECT_EQ(train.getLevelText(), l.level);
    EXPECT_EQ(car.getName(), l.car);
  }
}

TEST_F(LocalizationTest, MissingOrEmptyTermsFallBackToTheRecordsOwnText) {
  ASSERT_TRUE(loc.set_language_name("Russian"));
  rh::Cargo_data_sm unknown;
  // The index must be one that the Russian tables have no name for. Adding Cargo_17_name there
  // would break this test.
  unknown.id = 17;
  unknown.name = "Щебень";
  // Capturing starts before the first miss. The direct lookup and the two getName() calls ask for
  // the same absent key three times, yet one message is expected.
  eng::LogCapture log;
  EXPECT_EQ(loc.lookup("Cargo_17_name").status, eng::TermStatus::missing);
  EXPECT_EQ(unknown.getName(), "Щебень");
  EXPECT_EQ(unknown.getName(), "Щебень");
  EXPECT_EQ(log.count("no term \"Cargo_17_name\" in ru"), 1);  // reported once

  rh::Cargo_data_sm timber;
  timber.id = 1;
  timber.name = "own text";
  EXPECT_EQ(timber.getName(), "Лес");
  // This replaces the term in the current language, Russian, and leaves the key present with an
  // empty text. The status is therefore empty, not missing, though getName() falls back in both
  // cases.
  loc.add_term("Cargo_1_name", "");  // a term with no translation
  EXPECT_EQ(loc.lookup("Cargo_1_name").status, eng::TermStatus::empty);
  EXPECT_EQ(timber.getName(), "own text");
  ASSERT_TRUE(loc.set_language_name("English"));
  EXPECT_EQ(timber.getName(), "Timber");  // the other language keeps its term

  rh::Stantion_data_sm station;  // no terms for a station without a place in the list
  EXPECT_EQ(station.getName(), "НАЗВАНИЕ");
  EXPECT_EQ(station.getFabricName(), "Название производства не назначено");
}

TEST_F(LocalizationTest, LanguageIsChosenByNameOrCodeAndRemembered) {
  EXPECT_EQ(loc.current_language(), "English");  // the first language until one is chosen
  ASSERT_TRUE(loc.set_language_name("Russian"));
  EXPECT_EQ(loc.current_language_code(), "ru");
  EXPECT_EQ(prefs.get_string("language"), "ru");
  EXPECT_FALSE(loc.set_language_name("Klingon"));
  EXPECT_FALSE(loc.set_language_code("tlh"));
  // Name and code must belong to the same language; each exists here, but not as a pair.
  EXPECT_FALSE(loc.set_language("English", "ru"));
  EXPECT_EQ(loc.current_language(), "Russian");
  // The switch takes effect but the stored choice stays "ru", which the simulated restart below
  // relies on.
  ASSERT_TRUE(loc.set_language("English", "en", /*remember=*/false));
  EXPECT_EQ(prefs.get_string("language"), "ru");

  // A second instance sharing the same preferences stands for the next launch of the game.
  eng::Localization next_run;
  eng::install_localization(&next_run);
  next_run.load_directory(kTables);
  next_run.restore_language();
  EXPECT_EQ(next_run.current_language(), "Russian");
  // An unknown stored code selects the first language; it does not keep Russian, which is current
  // at this point.
  prefs.set_string("language", "xx");
  next_run.restore_language();
  EXPECT_EQ(next_run.current_language(), "English");
}

TEST_F(LocalizationTest, RunTimeTermsGoIntoTheCurrentOrANamedLanguage) {
  ASSERT_TRUE(loc.set_language_code("ru"));
  EXPECT_TRUE(loc.add_term("Popup_hello", "Привет"));
  EXPECT_TRUE(loc.add_term_in("en", "Popup_hello", "Hello"));
  // Adding to a language that is not loaded is refused; it does not create that language.
  EXPECT_FALSE(loc.add_term_in("de", "Popup_hello", "Hallo"));
  EXPECT_EQ(loc.text_or("Popup_hello", "?"), "Привет");
  // The call returns true although the existing text stays, so the result does not tell whether
  // the text was written.
  EXPECT_TRUE(loc.add_term("Popup_hello", "Здравствуй", /*replace=*/false));
  EXPECT_EQ(loc.text_or("Popup_hello", "?"), "Привет");
  EXPECT_EQ(loc.lookup("en", "Popup_hello").text, "Hello");
  EXPECT_TRUE(loc.remove_term("Popup_hello"));
  EXPECT_FALSE(loc.remove_term("Popup_hello"));
  EXPECT_EQ(loc.text_or("Popup_hello", "?"), "?");
}

TEST_F(LocalizationTest, MalformedTablesAreSkippedAndTheOthersLoad) {
  // The process id keeps parallel runs apart, and the removal that follows clears leftovers from
  // an earlier run that had the same id.
  fs::path dir = fs::temp_directory_path() / ("railhaul_loc_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Each temporary stream closes at the end of its statement, so the files are complete before the
  // folder is loaded.
  std::ofstream(dir / "a_broken.json") << "{ \"language\": \"Broken\", ";
  std::ofstream(dir / "b_nocode.json") << R"({"language": "NoCode", "terms": {}})";
  std::ofstream(dir / "c_de.json")
      << R"({"language": "German", "code": "de", "terms": {"Cargo_0_name": "Kohle", "bad": 5}})";
  std::ofstream(dir / "notes.txt") << "not a table";
  eng::Localization l;
  eng::LogCapture log;
  // Of the four files only the German one counts. Its numeric "bad" value costs that one term, not
  // the whole table.
  EXPECT_EQ(l.load_directory(dir), 1);
  EXPECT_EQ(l.language_codes(), std::vector<std::string>{"de"});
  EXPECT_EQ(l.lookup("Cargo_0_name").text, "Kohle");
  EXPECT_EQ(l.lookup("bad").status, eng::TermStatus::missing);
  EXPECT_GE(log.count("skipped"), 3);
  // A folder that does not exist gives zero tables and no exception.
  EXPECT_EQ(l.load_directory(dir / "missing"), 0);
  fs::remove_all(dir);

  eng::Localization empty;  // no languages at all: every lookup falls back
  EXPECT_EQ(empty.text_or("Cargo_0_name", "own"), "own");
  EXPECT_EQ(empty.current_language(), "");
}

TEST_F(LocalizationTest, UpperCaseFollowsTheLanguage) {
  // The language code changes the result: "i" becomes "İ" for tr but "I" for en. The text can also
  // grow, as "ß" becomes "SS". German and Turkish need no loaded table for this.
  struct Case {
    const char* code;
    const char* in;
    const char* out;
  } cases[] = {
      {"ru", "берёзовая лощина", "БЕРЁЗОВАЯ ЛОЩИНА"},
      {"ru", "Сосновый лес, 2-й участок", "СОСНОВЫЙ ЛЕС, 2-Й УЧАСТОК"},
      {"en", "open wagon", "OPEN WAGON"},
      {"de", "straße", "STRASSE"},
      {"tr", "istasyon", "İSTASYON"},
      {"en", "istasyon", "ISTASYON"},
      {"ru", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::Localization::to_upper(c.in, c.code), c.out) << c.code << " " << c.in;
  ASSERT_TRUE(loc.set_language_code("ru"));
  // Without a code argument, the language chosen on the object applies.
  EXPECT_EQ(loc.to_upper("уголь"), "УГОЛЬ");
}

}  // namespace

namespace {

// A change of language is announced once; a text of a term re-reads it, a composed one is
// built again; choosing the current language again announces nothing.
TEST_F(LocalizationTest, LanguageChangeIsAnnouncedAndTermTextsRedraw) {
  eng::World world;
  loc.set_language_code("en", false);
  eng::GameObject* o = world.create_object("Label");
  auto* text = o->add_component<eng::Text>();
  auto* term = o->add_component<eng::LocalizedText>();
  term->set_term("Garage_go_map", "map");
  eng::GameObject* c = world.create_object("Composed");
  auto* ctext = c->add_component<eng::Text>();
  auto* composed = c->add_component<eng::LocalizedText>();
  // The function receives the term's text and returns what is shown: "Забрать" becomes "Забрать
  // 3".
  composed->compose = [](const std::string& s) { return s + " 3"; };
  composed->set_term("Garage_daily_give", "");
  world.step(1.0 / 60);
  EXPECT_EQ(text->text, "To the map");
  int raised = 0;
  // Declared after the counter it captures by reference, so the connection is dropped before the
  // counter goes away.
  eng::ScopedConnection con = loc.language_changed.connect([&] { ++raised; });
  loc.set_language_code("ru", false);
  EXPECT_EQ(raised, 1);
  // No world step runs after the switch, so the texts must be updated during the announcement
  // itself.
  EXPECT_EQ(text->text, "На карту");
  EXPECT_EQ(ctext->text, "Забрать 3");
  loc.set_language_code("ru", false);
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(loc.set_language_code("xx", false));
  EXPECT_EQ(raised, 1);
}

// Links open only as web addresses; without a frame driver they are recorded, not opened.
TEST(Links, WebAddressesAreRecordedOthersRefused) {
  // The record is shared by the whole process, so links left by earlier tests would spoil the
  // exact comparison at the end.
  eng::clear_recorded_links();
  EXPECT_TRUE(eng::open_link("https://example.com/a"));
  EXPECT_FALSE(eng::open_link("file:///etc/passwd"));
  EXPECT_FALSE(eng::open_link("javascript:alert(1)"));
  // Comparing the whole list also shows that the two refused addresses left no entry.
  EXPECT_EQ(eng::recorded_links(), std::vector<std::string>{"https://example.com/a"});
}

}  // namespace
