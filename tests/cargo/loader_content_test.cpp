// The loaders' designer sections: the shipped file reads and passes its checks; a misspelt
// member, a missing form or a piece short of a cargo is named by file and field; the loader
// and a piece built from them work on the physics.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "game/Cargo_loading/Cargo_type.h"
#include "game/Cargo_loading/Loader/Loader_content.h"
#include "game/content/ContentPack.h"
#include "tests/cargo/cargo_stage.h"
#include "tests/support/temp_dir.h"

namespace cargo_test {
namespace {

namespace fs = std::filesystem;
// Reads the loaders' sections from the shipped data, then from damaged copies in temporary
// folders, and last builds a loader and cargo pieces from them on a running physics stage. The
// content pack is read first in each test, because the section reader is handed it and the built
// pieces take their weight from its cargos.
const fs::path kData = fs::path(RAILHAUL_SOURCE_DIR) / "data";

// Uses EXPECT because gtest's ASSERT forms cannot be used in a function that returns a value.
// After a failed read the test is marked as failed but goes on with whatever the pack holds.
rh::ContentPack pack() {
  rh::ContentPack p;
  std::vector<std::string> problems;
  EXPECT_TRUE(rh::ContentPack::read(kData / "content", p, problems));
  return p;
}

std::string texts(const std::vector<rh::ContentProblem>& ps) {
  std::string out;
  for (auto& p : ps) out += p.text() + "\n";
  return out;
}

TEST(LoaderContent, ShippedSectionsReadAndPass) {
  rh::ContentPack p = pack();
  rh::Loader_content c;
  std::vector<rh::ContentProblem> problems;
  ASSERT_TRUE(rh::read_loader_content(kData, &p, c, problems)) << texts(problems);
  EXPECT_EQ(c.pieces.size(), 15u);
  EXPECT_EQ(c.loaders.forms.size(), 3u);
  ASSERT_NE(c.loaders.form("gripper"), nullptr);
  EXPECT_TRUE(rh::loader_content_problems(rh::Loader_content::fallback(), nullptr, kData).size() > 0)
      << "the built-in values carry no pictures: the checker would say so";
}

TEST(LoaderContent, BadSectionsAreNamedByFileAndField) {
  rh::ContentPack p = pack();
  std::ifstream in(kData / "scenes" / "cargo_manipulator.json");
  std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  struct Case {
    std::string from, to, field;
  };
  // Each case makes one change: a misspelt member, an unknown form, a word where a number belongs,
  // a changed cargo id and a misspelt section. The expected field is a path whose indices count
  // from 0, so pieces[14] is the last of the fifteen pieces.
  for (const Case& c : {Case{"\"MoveSpeedBulk\"", "\"MoveSpeedBlk\"", "loaders.MoveSpeedBlk"},
                        Case{"\"form\": \"hose\"", "\"form\": \"pipe\"", "loaders.forms[2].form"},
                        Case{"\"rail_y\": 15.5", "\"rail_y\": \"high\"", "loaders.rail_y"},
                        Case{"\"id_cargo\": 14", "\"id_cargo\": 13", "pieces[14].id_cargo"},
                        Case{"\"pieces\"", "\"piezes\"", "pieces"}}) {
    rh_test::TempDir dir("loader");
    fs::create_directories(dir.path / "scenes");
    std::string text = original;
    // Only the last occurrence is changed, which keeps the damage to one spot. The check after it
    // matters because replace() throws when given npos.
    auto at = text.rfind(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the reader opens it.
    std::ofstream(dir.path / "scenes" / "cargo_manipulator.json") << text;
    // The sprites are linked in so that picture paths resolve under the temporary folder as well.
    fs::create_symlink(kData / "sprites", dir.path / "sprites");
    rh::Loader_content out;
    std::vector<rh::ContentProblem> problems;
    EXPECT_FALSE(rh::read_loader_content(dir.path, &p, out, problems)) << c.field;
    bool named = false;
    // File and field must match in the same problem; further problems beside it are allowed.
    for (auto& pr : problems) named = named || (pr.file == "scenes/cargo_manipulator.json" && pr.field == c.field);
    EXPECT_TRUE(named) << c.field << ":\n" << texts(problems);
  }
}

TEST(LoaderContent, BuiltLoaderAndPiecesWorkOnThePhysics) {
  CargoStage s;
  rh::ContentPack p = pack();
  rh::Loader_content c;
  std::vector<rh::ContentProblem> problems;
  ASSERT_TRUE(rh::read_loader_content(kData, &p, c, problems)) << texts(problems);
  rh::Manipulator* m = rh::build_loader(s.world, c.loaders, {0, 9.5f, 0}, s.driver);
  s.data->Cargos = p.Cargos;
  s.line("dock", {{-10, 1}, {10, 1}});
  // A timber group on the dock under the gripper: the rays find the middle three.
  std::vector<eng::GameObject*> logs;
  for (float x : {-1.6f, 0.0f, 1.6f})
    logs.push_back(rh::make_yard_piece(s.world, c, p.Cargos[1], 1, {x, 1.76f, 0}, 0, nullptr));
  // The gripper's rays look only at the cargo layer; on another layer PickUp would leave the logs
  // where they lie.
  for (auto* l : logs) l->set_layer(rh::kLayerCargo);
  s.seconds(1.0);
  EXPECT_TRUE(m->Manipulator_go->active_self());
  EXPECT_EQ(logs[1]->get_component<rh::Cargo_type>()->id_data, 1);
  EXPECT_FLOAT_EQ(logs[1]->get_component<eng::Rigidbody2D>()->mass(), p.Cargos[1].weight);
  EXPECT_TRUE(logs[1]->compare_tag("Cargo"));
  m->PickUp();
  EXPECT_EQ(m->Rigidbodies.size(), 3u);
  // Lifted, carried right and put down elsewhere.
  m->move(0, 1);
  s.seconds(1.0);
  EXPECT_GT(logs[1]->position().y, 3.5f);
  // One second of full right takes the loader from x 0 to 3.5, so the gripper's shipped speed is
  // 3.5 units per second. The move stays in force until the next call, hence the zero move
  // afterwards.
  m->move(1, 0);
  s.seconds(1.0);
  m->move(0, 0);
  s.steps(2);
  EXPECT_NEAR(m->main->position().x, 3.5f, 0.1f);
  EXPECT_NEAR(s.world.find("Loader_trolley")->position().x, 3.5f, 0.1f);  // the rail part follows
  m->PickDown();
  // Two seconds let the released logs fall back to the dock, which reaches to x 10, so the middle
  // one ends at its old height of 1.76.
  s.seconds(2.0);
  EXPECT_NEAR(logs[1]->position().x, 3.5f, 0.3f);
  EXPECT_NEAR(logs[1]->position().y, 1.76f, 0.1f);
  // The loader stops at the edge of its area.
  m->move(0, -1);
  // Four seconds at 3.5 units per second would allow 14 units of travel, so it is the area's lower
  // edge that ends the move and not the time.
  s.seconds(4.0);
  EXPECT_NEAR(m->main->position().y, c.loaders.move_area.center.y - c.loaders.move_area.size.y * 0.5f, 0.01f);
  // A coal lump takes its outline.
  eng::GameObject* coal = rh::make_yard_piece(s.world, c, p.Cargos[0], 0, {-6, 5, 0}, 30, nullptr);
  EXPECT_NE(coal->get_component<eng::PolygonCollider2D>(), nullptr);
  EXPECT_EQ(coal->get_component<eng::SpriteRenderer>()->sprite, "sprites/loader/coal_lump.svg");
}

}  // namespace
}  // namespace cargo_test
