// The yard's designer file: the shipped one is clean; a misspelt member, a wrong kind or a broken
// rule is named by file and field and refuses the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/saved_text.h"
#include "game/Cargo_loading/Cargo_yard_settings.h"
#include "game/content/ContentPack.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(RAILHAUL_SOURCE_DIR) / "data";

// EXPECT, unlike ASSERT, is allowed in a function that returns a value, so a failed read is
// reported and the test goes on.
rh::ContentPack pack() {
  rh::ContentPack p;
  std::vector<std::string> problems;
  EXPECT_TRUE(rh::ContentPack::read(kData / "content", p, problems));
  return p;
}

std::string joined(const std::vector<rh::ContentProblem>& ps) {
  std::string s;
  for (const auto& p : ps) s += p.text() + "\n";
  return s;
}

TEST(YardSettings, TheShippedFileIsCleanAndHasARowForEveryCargo) {
  rh::ContentPack p = pack();
  rh::Cargo_yard_settings s;
  std::vector<rh::ContentProblem> problems;
  ASSERT_TRUE(rh::read_cargo_yard_settings(kData, &p, s, problems)) << joined(problems);
  EXPECT_EQ(s.rows.size(), 15u);
  int groups = 0;
  // Counts the rows with a non-empty group, not the places inside the groups.
  for (const auto& r : s.rows) groups += r.group.empty() ? 0 : 1;
  EXPECT_EQ(groups, 6) << "the six crane cargos come in groups";
  EXPECT_GE(s.points.TrainCar_placement.size(), 3u);
  // ASSERT stops the test here, because the next lines index three zones.
  ASSERT_EQ(s.timer.zones.size(), 3u);
  EXPECT_NEAR(s.timer.zones[0].zone.y, 0.5f, 0.1f);
  EXPECT_NEAR(s.timer.zones[1].zone.y, 1.0f, 0.1f);
  EXPECT_NEAR(s.timer.zones[2].zone.y, 1.5f, 0.1f);
}

TEST(YardSettings, BadValuesAreNamedByFileAndField) {
  rh::ContentPack p = pack();
  const std::string good = rh_test::read_all(kData / "scenes" / "cargo_manipulator.json");
  // Each case edits its own parsed copy of the shipped file, and field is the exact path the
  // reader must report for that edit.
  struct Case {
    const char* what;
    std::function<void(eng::Json&)> edit;
    const char* field;
  };
  // Where a case erases index 1 twice, two neighbours go, since the second moves down into index 1
  // after the first erase.
  const Case cases[] = {
      {"misspelt member", [](eng::Json& j) { j["points"]["spawnPlace_strat"] = eng::Json::object(); }, "points.spawnPlace_strat"},
      {"wrong kind", [](eng::Json& j) { j["timer"]["minSilver"] = "five"; }, "timer.minSilver"},
      {"unknown section", [](eng::Json& j) { j["cranes"] = eng::Json::array(); }, "cranes"},
      {"two placements", [](eng::Json& j) { j["points"]["TrainCar_placement"].erase(1); j["points"]["TrainCar_placement"].erase(1); },
       "points.TrainCar_placement"},
      {"two zones", [](eng::Json& j) { j["timer"]["zones"].erase(2); }, "timer.zones"},
      {"group of five", [](eng::Json& j) {
         // Adds three places to those the shipped row already has, so the size reached depends on
         // that row.
         for (int k = 0; k < 3; ++k) j["rows"][1]["group"].push_back(eng::Json{{"x", 9}, {"y", 0}});
       }, "rows[1].group"},
      {"kind differs from the cargo", [](eng::Json& j) { j["rows"][0]["CargoType"] = 3; }, "rows[0].CargoType"},
      {"yard spot within snap distance", [](eng::Json& j) { j["rows"][1]["group"][0]["x"] = -12; }, "rows[1].group[0]"},
      {"missing row", [](eng::Json& j) { j["rows"].erase(14); }, "rows"},
      {"missing picture", [](eng::Json& j) { j["sprites"]["rail"] = "sprites/yard/none.svg"; }, "sprites.rail"},
  };
  for (const Case& c : cases) {
    // A fresh data root per case. The reader looks for pictures under this root, so the real ones
    // are copied in; without them other cases would also report missing pictures.
    rh_test::TempDir dir("yard");
    fs::create_directories(dir.path / "scenes");
    fs::create_directories(dir.path / "sprites");
    fs::copy(kData / "sprites" / "yard", dir.path / "sprites" / "yard");
    fs::copy(kData / "sprites" / "cars", dir.path / "sprites" / "cars");
    eng::Json j = eng::Json::parse(good);
    c.edit(j);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // reader opens it.
    std::ofstream(dir.path / "scenes" / "cargo_manipulator.json") << j.dump(1);
    rh::Cargo_yard_settings s;
    // Emptied first, so rows found after the refusal could only have come from the reader.
    s.rows.clear();
    std::vector<rh::ContentProblem> problems;
    EXPECT_FALSE(rh::read_cargo_yard_settings(dir.path, &p, s, problems)) << c.what;
    bool named = false;
    // One edit may raise several problems; it is enough that one of them has both the right file
    // and the right field.
    for (const auto& pr : problems) named = named || (pr.file == "scenes/cargo_manipulator.json" && pr.field == c.field);
    EXPECT_TRUE(named) << c.what << ":\n" << joined(problems);
    EXPECT_TRUE(s.rows.empty()) << c.what << ": a refused file leaves the values alone";
  }
}

}  // namespace
