// The wheel sparks' probe, the keyboard driver, the camera positions and the one-time log lines.
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/particle_system.h"
#include "game/gameplay/Input_controller.h"
#include "game/gameplay/Physics_layers.h"
#include "game/gameplay/Train/SparkOnSlide.h"
#include "game/gameplay/TargetCam.h"
#include "tests/rig/rig_env.h"

namespace rig_test {

// One wheel of radius 0.5 standing on a straight rail of the given grade, moving along it at
// `speed` and turning at `spin` deg/s, with a spark system of full rate 100.
struct WheelOnRail {
  rh::SparkOnSlide* spark = nullptr;
  eng::ParticleSystem* fx = nullptr;
  WheelOnRail(eng::World& world, float degrees, float speed, float spin, float lift = 0) {
    rh::setup_physics_layers();
    const float a = degrees * 0.017453292f;
    // along is the rail's direction and up its normal; at -30 degrees they are (0.87, -0.5) and
    // (0.5, 0.87), so positive speed runs downhill.
    const eng::Vec2 along{std::cos(a), std::sin(a)}, up{-std::sin(a), std::cos(a)};
    eng::GameObject* rail = world.create_object("Rail");
    rail->set_layer(rh::kLayerGround);
    eng::EdgeColliderDef2D ed;
    ed.points = {along * -50.0f, along * 50.0f};
    rail->add_component<eng::EdgeCollider2D>(ed);
    eng::GameObject* w = world.create_object("Wheel");
    // The centre lies one radius from the rail along its normal, so with no lift the rim just
    // touches it on any grade.
    const eng::Vec2 c = up * (0.5f + lift);
    w->set_position({c.x, c.y, 0});
    eng::RigidbodyDef2D rd;
    rd.gravity_scale = 0;
    rd.velocity = along * speed;
    rd.angular_velocity = spin;
    w->add_component<eng::Rigidbody2D>(rd);
    eng::CircleColliderDef2D cd;
    cd.radius = 0.5f;
    w->add_component<eng::CircleCollider2D>(cd);
    spark = w->add_component<rh::SparkOnSlide>();
    spark->LengthRay = 0.12f;
    eng::GameObject* s = world.create_object("sparks", w);
    fx = s->add_component<eng::ParticleSystem>();
    fx->rate_over_time = 100;
    spark->sparks = s;
    spark->Init(2);
  }
};

TEST_F(RigTest, SparkProbeMeasuresTheSlideAlongTheRail) {
  // One turn covers about 3.14 units, so 1 u/s needs about 114.6 deg/s; the sign is negative
  // because a wheel rolling toward positive x turns clockwise.
  const float roll = -360.0f / (2 * 3.1415927f * 0.5f);  // deg/s of rolling at 1 u/s
  struct Case {
    const char* what;
    float degrees, speed, spin, lift;
    // The slide is rim speed minus travel speed: 7 - 2 = 5 gives rate 50, and 13 - 1 = 12 stays at
    // 100. A locked wheel gives 0 - 6 = -6, whose size alone sets the rate of 60. At the
    // threshold, 5 - 3 = 2, both read 0.
    float slide, rate;
  } cases[] = {
      {"rolling down a steep hill is no slide", -30, 8, 8 * roll, 0, 0, 0},
      {"rolling on the flat", 0, 5, 5 * roll, 0, 0, 0},
      {"a slide of exactly the threshold shows nothing", 0, 3, 5 * roll, 0, 0, 0},
      {"a slide of 5 shows half the full rate", 0, 2, 7 * roll, 0, 5, 50},
      {"a slide of 10 and more the full rate", 0, 1, 13 * roll, 0, 12, 100},
      {"a locked wheel skidding throws sparks too", 0, 6, 0, 0, -6, 60},
      {"off the ground: nothing, whatever it spins", 0, 0, 20 * roll, 0.5f, 0, 0},
  };
  for (const auto& c : cases) {
    SetUp();
    WheelOnRail w(*world, c.degrees, c.speed, c.spin, c.lift);
    // The probe is called directly with no world step before it, so it sees exactly the velocity
    // and spin the constructor set.
    const float slide = w.spark->Iteration();
    EXPECT_NEAR(slide, c.slide, 0.05f) << c.what;
    EXPECT_NEAR(w.fx->rate_over_time, c.rate, 1) << c.what;
    TearDown();
  }
  SetUp();
}

TEST_F(RigTest, TheKeyboardDriverDrivesLikeTheLever) {
  build(0, 0);
  auto* input = world->create_object("Input")->add_component<rh::Input_controller>();
  input->Train = train;
  eng::input().inject_key(SDL_SCANCODE_UP, true);
  run(5);
  EXPECT_GT(vx(), 3) << "Up drives at full throttle";
  EXPECT_EQ(train->State, State::Drive);
  // An injected key stays down until it is released, so each one is let go before the next is
  // pressed.
  eng::input().inject_key(SDL_SCANCODE_UP, false);
  eng::input().inject_key(SDL_SCANCODE_SPACE, true);
  run(8);
  EXPECT_LT(std::fabs(vx()), 0.1f) << "Space brakes";
  eng::input().inject_key(SDL_SCANCODE_SPACE, false);
  eng::input().inject_key(SDL_SCANCODE_DOWN, true);
  run(3);
  EXPECT_LT(vx(), -0.2f) << "Down reverses";
  eng::input().inject_key(SDL_SCANCODE_DOWN, false);
}

TEST_F(RigTest, MissingWeatherAndTheReverseEndAreLoggedWhenTheyBegin) {
  build(0, 0, 0, -140);
  eng::LogCapture log;
  train->setState(State::Reverse);
  train->setTargetSpeed(1);
  train->ReverseAccelerate();
  for (int i = 0; i < 20 * 60; ++i) {
    // Puts Reverse back whenever the controller has left it, so the train keeps pushing against
    // the end and a line logged every frame would show up as a large count.
    if (train->State != State::Reverse) train->setState(State::Reverse);
    world->step(kFrame);
  }
  EXPECT_EQ(log.count("Погодный контроллер не найден"), 1) << "logged once at the start of the drive, not each frame";
  EXPECT_GE(log.count("Дальше ехать нельзя"), 1);
  EXPECT_LE(log.count("Дальше ехать нельзя"), 3) << "logged when it begins, not every frame";
  EXPECT_GT(x(), -160) << "past the end the wheels only roll: the train coasts to a stop";
}

TEST_F(RigTest, AnOverloadedLocomotiveHasOneFrictionAtEveryThrottle) {
  build(0, maxCars(0));
  EXPECT_GE(train->all_weight, train->max_weight);
  // Over the weight limit the upper friction falls to the lower one: both are the pack's lower
  // value times min_k_all_friction, so the throttle has no range to move in.
  const float x = pack().Trains[0].engine[0].MinMaxFriction.x * train->min_k_all_friction;
  EXPECT_NEAR(train->engine.MinMaxFriction.x, x, 1e-5);
  EXPECT_NEAR(train->engine.MinMaxFriction.y, x, 1e-5);
}

TEST_F(RigTest, CameraPositionsStepAlongTheTrainAndWrap) {
  build(0, 2);
  auto target = [&] { return train->targetCam->target.get(); };
  // numCam is -1 on the locomotive and otherwise indexes TrainCars. With two cars LeftCam goes -1,
  // 0, 1 and back to -1, and RightCam goes from -1 to 1.
  train->SwitchCam(nullptr);
  EXPECT_EQ(target(), &train->game_object());
  train->LeftCam(nullptr);
  EXPECT_EQ(target(), &train->TrainCars[0]->game_object());
  train->LeftCam(nullptr);
  train->LeftCam(nullptr);  // past the last car: back to the front
  EXPECT_EQ(train->numCam, -1);
  train->RightCam(nullptr, false);  // past the front: the last car
  EXPECT_EQ(train->numCam, 1);
  EXPECT_EQ(target(), &train->TrainCars[1]->game_object());
}

TEST_F(RigTest, TimeWithTheModelStoppedIsNotCounted) {
  build(0, 0);
  run(2);
  const float t = train->time_raund;
  // time_raund must stand still for the next 3 s although the world keeps stepping.
  train->isInit = false;
  run(3);
  EXPECT_FLOAT_EQ(train->time_raund, t);
}

}  // namespace rig_test
