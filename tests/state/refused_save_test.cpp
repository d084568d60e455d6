// Saved games that are refused or hold values out of bounds: a new game starts, but the old
// texts are kept beside the stored settings, and bounded lists keep a hostile save small.
#include <fstream>
#include <sstream>

#include "state_env.h"

namespace state_test {
namespace {

// Directory iteration has no fixed order, so the paths are sorted to make results repeatable. The
// prefix passes over the stored settings and the cloud folder, which share this directory.
std::vector<fs::path> refused_files(const fs::path& dir) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().starts_with("save-rejected-")) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Binary mode keeps the bytes as stored, which the byte-for-byte comparison needs. A file that
// can't be opened gives an empty string.
std::string read_all(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class RefusedSaveTest : public StateTest {
 protected:
  // A played game on disk: 1100 silver.
  void store_played_game() {
    // The pack's player starts with 100 silver, so 1000 more puts the digits 1100 into the saved
    // text. restart() then drops the world, so a caller has to open a scene before it uses dm().
    open("Splash");
    dm().Player.addReward(1000, 0, 0);
    dm().SaveJson();
    restart();
  }
};

TEST_F(RefusedSaveTest, ARefusedSaveStartsANewGameAndIsKeptAside) {
  struct Case {
    const char* name;
    // Spoils the stored pair; `dm` is the game state that wrote it.
    std::function<void(eng::Prefs&, const rh::Data_manager&)> spoil;
    const char* logged;  // a line of the refusal
    bool check_kept;     // the aside file carries "Save2"
  } cases[] = {
      {"hand-edited text",
       [](eng::Prefs& p, const rh::Data_manager&) {
         std::string t = p.get_string("Save");
         // 1100 becomes 9100: same length and still valid JSON, so the check text alone can give
         // the edit away.
         t[t.find("1100")] = '9';
         p.set_string("Save", t);
       },
       "Читерить не хорошо", true},
      {"check text missing", [](eng::Prefs& p, const rh::Data_manager&) { p.erase("Save2"); },
       "нет текста проверки \"Save2\"", false},
      {"check constant changed",
       [](eng::Prefs& p, const rh::Data_manager&) {
         // The hash is right for the stored text but encoded with another key, which sets this
         // refusal apart from an edited text.
         const std::string hash = std::to_string(rh::Data_manager::textHash(p.get_string("Save")));
         p.set_string("Save2", rh::Data_manager::EncodeDecrypt(hash, 0x1234));
       },
       "другим ключом проверки", true},
      {"text that does not parse",
       [](eng::Prefs& p, const rh::Data_manager& dm) {
         std::string t = p.get_string("Save");
         // Half of the text can't be parsed, and a check text made for that half gets it past the
         // check and on to the parser.
         t.resize(t.size() / 2);
         p.set_string("Save", t);
         p.set_string("Save2", dm.checkText(t));
       },
       "Сохранение не читается", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Wiping the folder and then restarting gives each case an empty store and no refused files
    // from the case before, so the count of one below holds.
    fs::remove_all(dir);
    fs::create_directories(dir);
    restart();
    store_played_game();
    open("Splash");
    c.spoil(*prefs, dm());
    // Copied now because restart() replaces `prefs`; flush() then puts the spoiled pair on disk,
    // where the new store reads it.
    const std::string spoiled = prefs->get_string("Save");
    const std::string check = prefs->get_string("Save2");
    prefs->flush();

    restart();
    eng::LogCapture log;
    open("Splash");
    EXPECT_FLOAT_EQ(dm().Player.safeSilver, 100) << "a new game";
    EXPECT_TRUE(log.contains(c.logged));
    auto kept = refused_files(dir);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(log.contains(kept[0].string())) << "the log names the file";
    auto j = eng::saved::parse(read_all(kept[0]));
    ASSERT_TRUE(j && j->is_object());
    EXPECT_EQ((*j)["Save"], spoiled) << "the refused text, byte for byte";
    EXPECT_EQ(j->contains("Save2"), c.check_kept);
    if (c.check_kept) {
      EXPECT_EQ((*j)["Save2"], check);
    }
    EXPECT_EQ(eng::Prefs(prefs_path()).get_string("Save"), spoiled) << "the stored settings are not written yet";
  }
}

TEST_F(RefusedSaveTest, OnlyTheNewestFewRefusedSavesAreKept) {
  store_played_game();
  // The first pass loads a good save and adds one blank. The next seven refuse texts with 1 to 7
  // blanks and add one more, and the last open() refuses 8: eight refusals in all.
  for (int i = 0; i < 8; ++i) {
    open("Splash");
    std::string t = prefs->get_string("Save");
    prefs->set_string("Save", t + " ");  // the check no longer matches
    prefs->flush();
    restart();
  }
  open("Splash");
  // Each refusal kept the text then stored (one more blank each time); the newest five stay.
  std::vector<size_t> blanks;
  for (auto& file : refused_files(dir)) {
    std::string save = (*eng::saved::parse(read_all(file)))["Save"];
    // Counts trailing blanks: a text of 10 characters whose last non-blank is at index 7 gives 10
    // - 7 - 1 = 2.
    blanks.push_back(save.size() - save.find_last_not_of(' ') - 1);
  }
  std::sort(blanks.begin(), blanks.end());
  EXPECT_EQ(blanks, (std::vector<size_t>{4, 5, 6, 7, 8}));
}

// The check text is renewed after each edit, so the save is accepted and the bad values reach the
// merge. A `Player` that is missing or of the wrong kind leaves the pack's 100 and 5; negative
// balances are still numbers and are raised to 0.
TEST_F(RefusedSaveTest, SavedValuesOutOfBoundsTakeTheNewPlayersValues) {
  struct Case {
    const char* name;
    std::function<void(eng::Json&)> edit;
    float silver, gold;
  } cases[] = {
      {"player of the wrong kind", [](eng::Json& j) { j["Player"] = eng::Json::array({1, 2, 3}); }, 100, 5},
      {"player missing", [](eng::Json& j) { j.erase("Player"); }, 100, 5},
      {"negative balances", [](eng::Json& j) { j["Player"]["silver"] = -500.0, j["Player"]["gold"] = -1.0; }, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    open("Splash");
    // The folder isn't emptied between cases. Saving again writes a complete `Player` object, even
    // after a case that removed it, so the next edit has something to work on.
    dm().SaveJson();
    auto j = *eng::saved::parse(prefs->get_string("Save"));
    c.edit(j);
    const std::string text = j.dump();
    prefs->set_string("Save", text);
    prefs->set_string("Save2", dm().checkText(text));
    prefs->flush();
    restart();
    open("Splash");
    EXPECT_FLOAT_EQ(dm().Player.safeSilver, c.silver);
    EXPECT_FLOAT_EQ(dm().Player.safeGold, c.gold);
  }
}

TEST_F(RefusedSaveTest, ListsPastTheirBoundsAreCutWhileReading) {
  // A few megabytes of empty records would be gigabytes of records and a stored settings file
  // hundreds of times larger at the next save.
  open("Splash");
  dm().SaveJson();
  auto j = *eng::saved::parse(prefs->get_string("Save"));
  j["Stantions"] = eng::Json::array();
  for (int i = 0; i < 10000; ++i) j["Stantions"].push_back(eng::Json::object());
  // The hand-off record is JSON text inside a JSON string, so it's parsed, changed and dumped back
  // before the outer text is dumped and its check text made.
  auto t = *eng::saved::parse(j["transferDataString"].get<std::string>());
  for (const char* list : {"Stantions", "Region_Containers"}) {
    t["generator_settings"][list] = eng::Json::array();
    for (int i = 0; i < 10000; ++i) t["generator_settings"][list].push_back(eng::Json::object({{"id_data", -1}}));
  }
  t["Mission_Data"]["messages"] = eng::Json::array();
  for (int i = 0; i < 10000; ++i) t["Mission_Data"]["messages"].push_back("m");
  j["transferDataString"] = t.dump();
  const std::string text = j.dump();
  prefs->set_string("Save", text);
  prefs->set_string("Save2", dm().checkText(text));
  prefs->flush();

  restart();
  eng::LogCapture log;
  open("Splash");
  EXPECT_TRUE(log.contains("list items past the bounds"));
  EXPECT_LE(td().generator_settings.Stantions.size(), eng::saved::kMaxListItems);
  EXPECT_LE(td().generator_settings.Region_Containers.size(), eng::saved::kMaxListItems);
  EXPECT_LE(td().Mission_Data.messages.size(), eng::saved::kMaxListItems);
  dm().SaveJson();
  EXPECT_LT(fs::file_size(prefs_path()), 8u << 20) << "the next save stays small";
}

}  // namespace
}  // namespace state_test
