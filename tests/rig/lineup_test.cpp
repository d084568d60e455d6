// Every locomotive of the pack with one car of each kind stands on the rig's rail: built from
// its layout, settled on its springs, every body above the rail and upright. With
// RAILHAUL_RIG_SHOTS=<folder> each train is also drawn headless and saved there as a PNG.
#include <cstdlib>

#include "engine/app/systems.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "game/VFX/TrainSmokeController.h"
#include "game/gameplay/Train/Train_builder.h"
#include "tests/rig/rig_env.h"

namespace rig_test {

TEST_F(RigTest, EveryLocomotiveAndCarStandsOnTheRail) {
  // Null when the variable is unset; the test then runs without any video systems and checks only
  // the bodies.
  const char* shots = std::getenv("RAILHAUL_RIG_SHOTS");
  for (size_t id = 0; id < pack().Trains.size(); ++id) {
    SetUp();
    std::unique_ptr<eng::Systems> systems;
    if (shots) {
      eng::SystemsOptions so;
      so.headless_video = true;
      so.width = 1600;
      so.height = 400;
      systems = std::make_unique<eng::Systems>(*world, so);
    }
    rh::Train_rig::Options o;
    o.locomotive = pack().Trains[id];
    // One car of each kind, loaded to the table's limit, so the springs settle under full load.
    for (const auto& car : pack().TrainCars) o.carList.push_back({car, pack().Table.MaxWeightCargoInOneCar});
    o.start_x = 60;
    rh::Train_rig rig = rh::Train_rig::build(o);
    ASSERT_NE(rig.train, nullptr) << pack().Trains[id].name;
    run(2);
    // The height is taken under the body's own centre of mass, so the limits hold on a sloped rail
    // too: more than 0.3 and less than 4 units above it, tilted by less than 3 degrees.
    auto upright = [&](eng::Rigidbody2D* rb, const char* what) {
      const eng::Vec2 p = rb->world_center_of_mass();
      EXPECT_GT(p.y, rig.height(p.x) + 0.3f) << pack().Trains[id].name << ": " << what << " sank into the rail";
      EXPECT_LT(p.y, rig.height(p.x) + 4.0f) << pack().Trains[id].name << ": " << what << " is off the rail";
      EXPECT_LT(std::fabs(rb->rotation()), 3) << pack().Trains[id].name << ": " << what << " tilts";
    };
    upright(rig.train->Train_rb.get(), "the locomotive");
    for (auto* car : rig.cars) upright(car->rb.get(), "a car");
    if (shots) {
      eng::GameObject* cam = world->create_object("Main Camera");
      cam->set_tag("MainCamera");
      auto* c = cam->add_component<eng::Camera>();
      c->background = {0.62f, 0.78f, 0.9f, 1};
      c->orthographic_size = 6;
      // The camera sits 14 units behind the locomotive, since the cars trail toward negative x.
      cam->set_position({rig.train->Train_rb->position().x - 14, 3, -10});
      world->step(kFrame);
      systems->draw();
      std::filesystem::create_directories(shots);
      systems->save_png(std::filesystem::path(shots) / ("lineup_" + std::to_string(id) + ".png"));
    }
    // The systems were built on this world, so they go before TearDown destroys it.
    systems.reset();
    TearDown();
  }
  SetUp();
}

}  // namespace rig_test

namespace rig_test {

TEST_F(RigTest, ADisplayInstanceHasNoBodiesAndTakesItsPaint) {
  eng::Tweens tweens(*world);  // the garage's tweens
  rh::Train_controller* t = rh::build_locomotive(pack().Trains[0], {0, 0}, /*simulated=*/false);
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->enabled()) << "no simulation in the garage";
  // Children are searched as well, so a body on a wheel would also fail this.
  EXPECT_TRUE(t->game_object().get_components_in_children<eng::Rigidbody2D>().empty());
  t->setColorBody(0.2f, 0.4f, 0.8f, 1);
  ASSERT_TRUE(t->ColorBody);
  EXPECT_EQ(t->ColorBody->color, eng::Color(0.2f, 0.4f, 0.8f, 1));
  t->setColorSmoke(0.1f, 0.2f, 0.3f, 1);
  // The smoke colour is kept in bytes: 0.2 × 255 = 51.
  EXPECT_EQ(t->smokeController->blackSmokeColor.g, 51);
  t->SmokeTrue();
  // The warm-up takes time and is given 10 s, while SmokeFalse must put the temperature back to 20
  // at once, without a step.
  run(10);
  EXPECT_NEAR(t->engine.CurrentTemperature, 130, 1) << "the preview warms the engine for its smoke";
  t->SmokeFalse();
  EXPECT_EQ(t->engine.CurrentTemperature, 20);
}

}  // namespace rig_test
