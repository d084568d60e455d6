// The track content: the shipped files pass, each semantic hole is named, a malformed file is
// refused with its file and field.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "track_fixture.h"

using namespace rh;
using namespace track_test;
namespace fs = std::filesystem;

namespace {

std::string joined(const std::vector<ContentProblem>& problems) {
  std::string s;
  for (const auto& p : problems) s += p.text() + "\n";
  return s;
}

Chunk_sprite& find(Track_content& c, int set, const std::string& name) {
  for (auto& ch : c.Regions_bloks[size_t(set)].chunks)
    if (ch.name == name) return ch;
  static Chunk_sprite none;
  ADD_FAILURE() << "no chunk " << name;
  return none;
}

}  // namespace

TEST(TrackContent, ShippedContentHasNoProblems) {
  auto problems = check_track_root(data_dir());
  EXPECT_TRUE(problems.empty()) << joined(problems);
  const Track_content& c = shipped();
  ASSERT_EQ(c.Regions_bloks.size(), 8u);
  for (const auto& set : c.Regions_bloks) {
    EXPECT_GE(set.chunks.size(), 15u);
    EXPECT_LE(set.chunks.size(), 24u);
  }
  // Derived data: a 5-degree slope of the forest set.
  const Chunk_sprite& up = const_cast<Track_content&>(c).Regions_bloks[0].chunks[5];
  EXPECT_GT(up.ascentAngle, 0.5f);
  EXPECT_NEAR(up.height, up.outputPoint.y - up.inputPoint.y, 1e-5);
}

TEST(TrackContent, AscentAngleRule) {
  EXPECT_NEAR(ascent_angle({0, 0}, {10, 0}), 0, 1e-5);
  EXPECT_NEAR(ascent_angle({0, 0}, {10, 10 * std::tan(5 * eng::kDeg2Rad)}), 5, 1e-3);
  EXPECT_NEAR(ascent_angle({0, 0}, {10, -10 * std::tan(5 * eng::kDeg2Rad)}), -5, 1e-3);
  EXPECT_NEAR(ascent_angle({0, 0}, {10, 10 * std::tan(15 * eng::kDeg2Rad)}), 15 - 180, 1e-3);
  EXPECT_EQ(ascent_angle({1, 1}, {1, 1}), 0);
}

TEST(TrackContent, CheckerNamesEachHole) {
  struct Case {
    const char* name;
    std::function<void(Track_content&)> edit;
    const char* file;
    const char* fragment;
  };
  const std::vector<Case> cases = {
      {"slope without partner", [](Track_content& c) { std::erase_if(c.Regions_bloks[0].chunks, [](auto& ch) { return ch.name == "slope_down_5"; }); },
       "track/chunks/forest.json", "no falling partner"},
      {"no gentle pair", [](Track_content& c) {
         std::erase_if(c.Regions_bloks[2].chunks, [](auto& ch) { return ch.name.find("_1.2") != std::string::npos; });
       }, "track/chunks/steppe.json", "under 2 degrees"},
      {"too steep", [](Track_content& c) {
         for (const char* n : {"slope_up_7", "slope_down_7"}) {
           auto& ch = find(c, 0, n);
           ch.road.back().y *= 2.5f;
           ch.derive();
         }
       }, "track/chunks/forest.json", "steeper than 12"},
      {"zero width", [](Track_content& c) { auto& ch = find(c, 0, "flat_10"); ch.road = {{0, 0}, {0, 0}}; ch.derive(); },
       "track/chunks/forest.json", "width must be above 0"},
      {"entry not at the collider's end", [](Track_content& c) {
         auto& ch = find(c, 1, "flat_20");
         for (auto& p : ch.road) p.x += 3;
         ch.derive();
       }, "track/chunks/mine.json", "entry point is not the road's first point"},
      {"incomplete bridge", [](Track_content& c) { std::erase_if(c.Regions_bloks[3].chunks, [](auto& ch) { return ch.name == "bridge_end"; }); },
       "track/chunks/city.json", "Bridge variation 0 has no End block"},
      {"tunnel variation missing in one set", [](Track_content& c) {
         std::erase_if(c.Regions_bloks[4].chunks, [](auto& ch) { return ch.name == "tunnel1_end"; });
       }, "track/chunks/winter.json", "Tonnel variation 1 has no End block"},
      {"tunnel block without switcher", [](Track_content& c) { find(c, 5, "tunnel0_block").trigger_Switcher = false; },
       "track/chunks/swamp.json", "region switcher"},
      {"relative limit too deep", [](Track_content& c) { find(c, 6, "slope_down_8").speedRange = {-40}; },
       "track/chunks/mountain.json", "below 35 km/h"},
      {"empty speed range on a bridge start", [](Track_content& c) { find(c, 7, "bridge_start").speedRange.clear(); },
       "track/chunks/desert.json", "0 km/h"},
      {"one flat only", [](Track_content& c) {
         std::erase_if(c.Regions_bloks[0].chunks, [](auto& ch) { return ch.name == "flat_10" || ch.name == "flat_post"; });
       }, "track/chunks/forest.json", "needs at least 2"},
      {"missing sprite", [](Track_content& c) { find(c, 0, "bridge_block").sprite = "sprites/track/none.svg"; },
       "track/chunks/forest.json", "is missing"},
      {"layer without pieces", [](Track_content& c) { c.parallax[2].layers[0].pieces.clear(); }, "track/parallax.json",
       "at least one piece"},
      {"piece of no width", [](Track_content& c) { c.parallax[3].layers_bg[0].pieces[0].size.x = 0; }, "track/parallax.json",
       "above 0"},
      {"rows filling the track", [](Track_content& c) { c.parallax[1].layers[1].FillAllLength = true; }, "track/parallax.json",
       "countBlocks"},
      {"tutorial ids twice", [](Track_content& c) { c.props.TowTutorialTemplate.id = c.props.sandTriggerTemplate.id; },
       "track/props.json", "used twice"},
      {"water of no width", [](Track_content& c) { c.props.Water_template.size.x = 0; }, "track/props.json", "above 0"},
  };
  for (const auto& tc : cases) {
    Track_content c = shipped();
    tc.edit(c);
    auto problems = check_track_content(c, data_dir());
    bool found = false;
    for (const auto& p : problems) found = found || (p.file == tc.file && p.text().find(tc.fragment) != std::string::npos);
    EXPECT_TRUE(found) << tc.name << ":\n" << joined(problems);
  }
}

TEST(TrackContent, MalformedFileNamesFileAndField) {
  fs::path dir = fs::temp_directory_path() / ("track_content_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::copy(data_dir() / "track", dir, fs::copy_options::recursive);
  struct Case {
    const char* file;
    const char* from;
    const char* to;
    const char* field;
  };
  const std::vector<Case> cases = {
      {"chunks/forest.json", "\"chance\": 100", "\"chanse\": 100", "chunks[0].chanse"},
      {"chunks/forest.json", "\"speedRange\": [", "\"speedRange\": \"fast\", \"x\": [", "chunks[0].speedRange"},
      {"generator.json", "\"frontStantionDist\": 200", "\"frontStantionDist\": \"far\"", "frontStantionDist"},
      {"chunks/forest.json", "\"Chunk_shape\"", "\"Chunk_square\"", "chunks[0].kind"},
  };
  for (const auto& tc : cases) {
    fs::path file = dir / tc.file;
    std::ifstream in(data_dir() / "track" / tc.file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    size_t at = text.find(tc.from);
    ASSERT_NE(at, std::string::npos) << tc.from;
    std::string broken = text;
    broken.replace(at, std::string(tc.from).size(), tc.to);
    std::ofstream(file) << broken;
    Track_content out;
    std::vector<ContentProblem> problems;
    EXPECT_FALSE(Track_content::read(dir, out, problems)) << tc.file;
    bool named = false;
    for (const auto& p : problems) named = named || (p.file == std::string("track/") + tc.file && p.field == tc.field);
    EXPECT_TRUE(named) << tc.field << ":\n" << joined(problems);
    std::ofstream(file) << text;
  }
  fs::remove_all(dir);
}
