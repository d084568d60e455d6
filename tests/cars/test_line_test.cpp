// The test line laid from the run scene's designer file.
#include <gtest/gtest.h>

#include "engine/core/paths.h"
#include "engine/physics/rigidbody2d.h"
#include "game/content/ContentCheck.h"
#include "game/gameplay/Test_line.h"
#include "tests/physics/stage.h"

namespace {

// The scene file goes through the content reader first, so a failure there stops the test before
// any geometry is judged. The line is then asked for flat spots and finally has to hold up a
// simulated body.
TEST(TestLine, TheDesignedLineCarriesABodyAndFindsFlats) {
  rh::Gameplay_settings settings;
  std::vector<rh::ContentProblem> problems;
  ASSERT_TRUE(rh::read_gameplay_settings(std::filesystem::path(RAILHAUL_SOURCE_DIR) / "data/scenes/gameplay.json",
                                         settings, problems));
  EXPECT_TRUE(rh::gameplay_settings_problems(settings).empty());
  physics_test::Stage s;
  auto* line = s.object("Test_line")->add_component<rh::Test_line>();
  line->build(settings.test_line);
  EXPECT_EQ(rh::Test_line::Instance, line);
  EXPECT_NEAR(line->endX() - line->points.front().x, 10000, 1) << "about 10,000 units from x -300";
  EXPECT_EQ(line->points.front().x, -300);
  ASSERT_GE(line->speed_Zones.size(), 5u);
  EXPECT_EQ(line->speed_Zones.front().start, -1000);

  auto flat = line->getPositionFlat(100);
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->x, 100);
  // A request on a slope is moved forward to the next flat stretch: 2100 lies on the climb, so the
  // answer is x 3200 at height 60. Past the end nothing is left to offer and the result is empty.
  auto plateau = line->getPositionFlat(2100);  // the climb begins at 2000
  ASSERT_TRUE(plateau);
  EXPECT_NEAR(plateau->x, 3200, 1);
  EXPECT_NEAR(plateau->y, 60, 1e-3);
  EXPECT_FALSE(line->getPositionFlat(line->endX() + 1));

  eng::Rigidbody2D* box = s.box("box", {50, 3});
  s.seconds(3);
  // The box's centre comes to rest half a unit above the rail.
  EXPECT_NEAR(box->game_object().position().y, line->heightAt(50) + 0.5f, 0.05f) << "resting on the rail";
}

}  // namespace
