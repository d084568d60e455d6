// The shipped content pack passes every check; each broken fixture fails naming its problem;
// the pack goes into the game state and a saved game merges over it; the tool and the game
// react to a broken pack.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/saved_text.h"
#include "engine/localization/localization.h"
#include "game/Data_manager/Data_manager.h"
#include "game/content/ContentCheck.h"
#include "game/gameplay/Train/Drive_check.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(RAILHAUL_SOURCE_DIR) / "data";
const fs::path kFixtures = fs::path(RAILHAUL_FIXTURES_DIR) / "content";

// A file that cannot be opened gives an empty string, so a missing output shows up as a failed
// search in the tests below.
std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A scratch copy of the content root (content, texts, sprites).
struct ScratchRoot {
  fs::path dir;
  ScratchRoot() {
    dir = fs::temp_directory_path() / ("railhaul-content-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The pack's records point to files in the sibling folders, so a check of the content folder
    // alone would report problems the fixture did not cause.
    for (const char* sub : {"content", "localization", "sprites", "scenes"})
      fs::copy(kData / sub, dir / sub, fs::copy_options::recursive);
  }
  ~ScratchRoot() {
    // Taking the error code keeps a failed removal from throwing out of a destructor, which would
    // end the whole test program.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Applies a fixture: files deleted, files written whole, JSON patches.
  void apply(const eng::Json& fx) {
    // The order is fixed: deletions, then whole files, then patches. A patch therefore works on
    // the text a fixture has just written, and patching a file it deleted fails in the parser.
    if (auto d = fx.find("delete"); d != fx.end())
      for (const auto& f : *d) fs::remove(dir / f.get<std::string>());
    if (auto w = fx.find("write"); w != fx.end())
      for (auto it = w->begin(); it != w->end(); ++it) std::ofstream(dir / it.key()) << it.value().get<std::string>();
    if (auto e = fx.find("edits"); e != fx.end())
      for (auto it = e->begin(); it != e->end(); ++it) {
        // The document is read and parsed completely before the same path is opened for writing,
        // because opening it empties the file.
        eng::Json doc = eng::Json::parse(read_text(dir / it.key()));
        std::ofstream(dir / it.key()) << doc.patch(it.value()).dump(1);
      }
  }
};

std::string listing(const std::vector<rh::ContentProblem>& problems) {
  std::string s;
  for (const auto& p : problems) s += "  " + p.text() + "\n";
  return s;
}

}  // namespace

TEST(ContentPack, ShippedPackPassesEveryCheck) {
  auto problems = rh::check_content_root(kData);
  EXPECT_TRUE(problems.empty()) << listing(problems);

  rh::ContentPack pack;
  std::vector<std::string> lines;
  // The check takes the data root, while the reader takes its content folder. The assertion stops
  // the test on a failed read, so the element access further down never meets an empty list.
  ASSERT_TRUE(rh::ContentPack::read(kData / "content", pack, lines));
  // Lower bounds let the pack grow without touching the test; the regions and perks are held to
  // exact counts.
  EXPECT_GE(pack.Trains.size(), 7u);
  EXPECT_GE(pack.Cargos.size(), 12u);
  EXPECT_EQ(pack.Regions.size(), 8u);
  EXPECT_GE(pack.Stantions.size(), 40u);
  EXPECT_EQ(pack.Perks.perks.size(), 10u);
  // The read went through the saved form: what it gives back is what the file says.
  EXPECT_EQ(pack.Trains[0].trainTemplate.path, "sprites/trains/sparrow.json");
  EXPECT_EQ(pack.Crew.Mechanic.Type, rh::Crew_type::Mechanic);
}

TEST(ContentPack, EachBrokenFixtureIsReportedWithItsFileAndField) {
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(kFixtures)) {
    if (entry.path().extension() != ".json") continue;
    ++seen;
    SCOPED_TRACE(entry.path().filename().string());
    eng::Json fx = eng::Json::parse(read_text(entry.path()));
    // A fresh copy for each fixture. The path is the same every time, as it depends on the process
    // and test only, so the previous copy must be gone before the next is made, which its
    // destructor at the end of each round sees to.
    ScratchRoot root;
    root.apply(fx);
    auto problems = rh::check_content_root(root.dir);
    const auto& want = fx["expect"];
    // File and field must match exactly but the message only in part, and further problems are
    // allowed, since one broken value can upset several checks.
    bool found = std::any_of(problems.begin(), problems.end(), [&](const rh::ContentProblem& p) {
      return p.file == want["file"].get<std::string>() && p.field == want["field"].get<std::string>() &&
             p.message.find(want["message"].get<std::string>()) != std::string::npos;
    });
    EXPECT_TRUE(found) << "wanted " << want.dump() << "\ngot:\n" << listing(problems);
  }
  // Without this, a wrong fixture path or an emptied folder would let the loop pass with nothing
  // tested.
  EXPECT_GT(seen, 10);
}

TEST(ContentPack, ReaderRefusesAndNamesEveryBadFileNotJustTheFirst) {
  ScratchRoot root;
  fs::remove(root.dir / "content/perks.json");
  // A misspelt member must be refused, not ignored, or the value would silently keep its default.
  // With the missing perks file this makes exactly two lines, cargos first.
  std::ofstream(root.dir / "content/cargos.json") << "[{\"weigth\": 1}]";
  rh::ContentPack pack;
  std::vector<std::string> lines;
  EXPECT_FALSE(rh::ContentPack::read(root.dir / "content", pack, lines));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "content/cargos.json: [0].weigth: unknown member");
  EXPECT_EQ(lines[1], "content/perks.json: missing");
}

TEST(ContentPack, GoesIntoTheGameStateAndASavedGameMergesOverIt) {
  rh::ContentPack pack;
  std::vector<std::string> lines;
  ASSERT_TRUE(rh::ContentPack::read(kData / "content", pack, lines));
  rh::Data_manager dm;
  pack.apply(dm);
  ASSERT_EQ(dm.Trains.size(), pack.Trains.size());
  EXPECT_EQ(dm.Table.upgradeTrainKlevel, pack.Table.upgradeTrainKlevel);

  // A saved game from an earlier session: the player upgraded and opened things.
  rh::Train_data_sm played = dm.Trains[0];
  played.engineLevel = 2;
  played.isOpen = true;
  rh::Stantion_data_sm station = dm.Stantions[3];
  station.progress = 40;
  // Going through text and back makes the merge work on what a save really holds, not on a full
  // copy of the record. Fields that the saved form leaves out must then come from the pack.
  std::string saved_train = eng::saved::to_text(played), saved_station = eng::saved::to_text(station);

  rh::Train_data_sm from_save;
  rh::Stantion_data_sm station_save;
  ASSERT_TRUE(eng::saved::from_text(saved_train, from_save));
  ASSERT_TRUE(eng::saved::from_text(saved_station, station_save));
  // Merges into the record already filled from the pack, so the pack has to be applied first. The
  // level becomes 2 and the progress 40, while the engine data and the station links stay as
  // designed.
  dm.Trains[0].setParams(from_save);
  dm.Stantions[3].setParams(station_save);
  EXPECT_EQ(dm.Trains[0].engineLevel, 2);
  EXPECT_EQ(dm.Trains[0].engine, pack.Trains[0].engine);  // design data stays the pack's
  EXPECT_EQ(dm.Stantions[3].progress, 40);
  EXPECT_EQ(dm.Stantions[3].stantion_connected, pack.Stantions[3].stantion_connected);
}

TEST(ContentPack, EveryRecordTermIsTranslatedAndTheSummariesCoverThem) {
  rh::ContentPack pack;
  std::vector<std::string> lines;
  ASSERT_TRUE(rh::ContentPack::read(kData / "content", pack, lines));
  eng::Localization texts;
  ASSERT_GE(texts.load_directory(kData / "localization"), 2);
  std::string table = rh::terms_summary(texts);
  for (const auto& key : rh::content_term_keys(pack)) {
    // The tab closes the key, so a longer key that merely begins with the same letters does not
    // count as a match.
    EXPECT_NE(table.find(key + "\t"), std::string::npos) << key;
    auto en = texts.lookup("en", key), ru = texts.lookup("ru", key);
    EXPECT_TRUE(en.found() && ru.found()) << key;
    EXPECT_NE(en.text, ru.text) << key << ": the Russian text is a copy of the English one";
  }
  std::string economy = rh::economy_summary(pack);
  EXPECT_NE(economy.find("full upgrade"), std::string::npos);
  // More lines than upgrade levels means there is room for a heading or totals besides one line
  // per level. The cast gives both sides a signed type, as the count is signed.
  EXPECT_EQ(std::count(economy.begin(), economy.end(), '\n') > long(pack.Table.upgradeTrainKlevel.size()), true);
}

TEST(ContentTool, ReportsProblemsAndExitsOneAndPrintsSummaries) {
  ScratchRoot root;
  std::ofstream(root.dir / "content/table.json") << "nope";
  std::string out = (root.dir / "out.txt").string();
  std::string tool = RAILHAUL_CONTENT_CHECK_EXE;
  // The tool runs through the shell with both output streams sent to one file, which lies in the
  // scratch folder and goes with it. Its exit codes are 0 for a good pack, 1 for problems and 2
  // for an unknown option.
  int rc = std::system((tool + " " + root.dir.string() + " >" + out + " 2>&1").c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 1);
  EXPECT_NE(read_text(out).find("content/table.json: not valid JSON"), std::string::npos) << read_text(out);

  rc = std::system((tool + " " + kData.string() + " --economy --terms >" + out + " 2>&1").c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 0);
  std::string text = read_text(out);
  EXPECT_NE(text.find("upgrade_k"), std::string::npos);
  EXPECT_NE(text.find("Cargo_0_name\tCoal\tУголь"), std::string::npos);
  rc = std::system((tool + " --bogus >" + out + " 2>&1").c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 2);
}

TEST(ContentTool, ABrokenCarLayoutIsNamedAndTheToolExitsOne) {
  ScratchRoot broken;  // a car layout whose empty car outweighs the table's
  std::string out = (broken.dir / "out.txt").string();
  std::string tool = RAILHAUL_CONTENT_CHECK_EXE;
  eng::Json doc = eng::Json::parse(read_text(broken.dir / "sprites/cars/tank_car.json"));
  // Only the one number changes and the layout remains valid JSON, so the failure must come from
  // comparing it with the content table, not from parsing.
  doc["empty_mass"] = 2.5;
  std::ofstream(broken.dir / "sprites/cars/tank_car.json") << doc.dump(1);
  int rc = std::system((tool + " " + broken.dir.string() + " >" + out + " 2>&1").c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 1);
  EXPECT_NE(read_text(out).find("sprites/cars/tank_car.json: empty_mass"), std::string::npos) << read_text(out);
}

TEST(ContentTool, GameRefusesToStartOnABrokenPackAndNamesTheFile) {
  ScratchRoot root;
  fs::remove(root.dir / "content/regions.json");
  fs::path data = root.dir / "player-data";
  std::string out = (root.dir / "out.txt").string();
  // The variable is set for this one command only. The player data goes into the scratch folder,
  // so the run neither reads nor changes a real saved game.
  std::string cmd = "RAILHAUL_CONTENT_DIR=" + root.dir.string() + " " + RAILHAUL_GAME_EXE +
                    " --headless --frames 2 --data-dir " + data.string() + " >" + out + " 2>&1";
  int rc = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 1);
  EXPECT_NE(read_text(out).find("content/regions.json: missing"), std::string::npos) << read_text(out);

  // The shipped pack starts.
  cmd = "RAILHAUL_CONTENT_DIR=" + kData.string() + " " + RAILHAUL_GAME_EXE + " --headless --frames 2 --data-dir " +
        data.string() + " >" + out + " 2>&1";
  // Same options and player data as the refused run, with only the content folder changed, which
  // shows that the refusal came from the pack and not from the way the game was started.
  rc = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 0) << read_text(out);
}

TEST(ContentPack, EveryLocomotiveDrivesAsTheContentNotesSay) {
  std::vector<rh::ContentProblem> problems;
  auto results = rh::drive_check(kData, problems);
  // The count matters as much as the empty problem list: a drive that was skipped would report no
  // problem either.
  EXPECT_EQ(results.size(), 48u) << "eight locomotives, two levels, three loads";
  EXPECT_TRUE(problems.empty()) << listing(problems) << rh::drive_summary(results);
}
