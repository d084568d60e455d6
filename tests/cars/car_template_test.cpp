// Cars built from the shipped layouts for the loading yard: slots of the chosen cargo, doors
// and hatches by the record's kind, load zones, the loaded picture, the mass and the move.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "game/Cargo_loading/Cargo_save_trigger.h"
#include "game/Cargo_loading/Cargo_type.h"
#include "game/Data_manager/Data_manager.h"
#include "game/content/ContentPack.h"
#include "game/gameplay/Physics_layers.h"
#include "game/gameplay/Train/TrainCar_controller.h"
#include "game/gameplay/Train/Train_builder.h"
#include "tests/physics/stage.h"

namespace {

const std::filesystem::path kData = std::filesystem::path(RAILHAUL_SOURCE_DIR) / "data";

struct Yard : rh::Cargo_weight_book {
  std::vector<float> booked;
  void addWeight(float w) override { booked.push_back(w); }
  eng::GameObject* currentCarBody() override { return nullptr; }
};

// Builds real cars from the shipped pack. The data manager gets the same records, so an id means
// the same thing to the builder and to the finished car.
struct TemplateStage : physics_test::Stage {
  eng::Tweens tweens{world};
  rh::ContentPack pack;
  rh::Data_manager* data = nullptr;
  Yard yard;
  TemplateStage() {
    // Set before any car is built, because pictures are found by paths relative to this folder.
    eng::paths::set_content_dir(kData);
    std::vector<std::string> problems;
    EXPECT_TRUE(rh::ContentPack::read(kData / "content", pack, problems));
    data = object("Data_manager")->add_component<rh::Data_manager>();
    data->TrainCars = pack.TrainCars;
    data->Cargos = pack.Cargos;
    data->Table = pack.Table;
    rh::setup_physics_layers();
  }
  // The yard's car of record `car` made for cargo `cargo`.
  rh::TrainCar_controller* car(int car, int cargo) {
    rh::Car_build_options o;
    o.cargo_id = cargo;
    // Points into the stage's own pack, which lives as long as the stage; cargo must be a valid
    // index here.
    o.cargo = &pack.Cargos[size_t(cargo)];
    // Asks for a car set up for the yard, with its trigger on. The run's car, built later with
    // default options, has it off.
    o.loading = true;
    rh::TrainCar_controller* c = rh::build_car(pack.TrainCars[size_t(car)], {0, 0}, o);
    EXPECT_NE(c, nullptr);
    c->data_manager = data;
    // Links the car to this stage's book, where later tests look for the booked weights.
    c->cargo_Save_Trigger->Train_Car_Manager = &yard;
    return c;
  }
  int shown(rh::TrainCar_controller& c) {
    int n = 0;
    for (auto& h : c.cargo_Save_Trigger->cargo) n += h->active_self() ? 1 : 0;
    return n;
  }
};

TEST(CarTemplate, EverySlotCargoGetsItsFullCarOfSlotsAndSetCargoWeighsThem) {
  TemplateStage s;
  // Per slot cargo: its car record and ceil(MaxWeightCargoInOneCar / weight) slots.
  struct Case {
    int cargo, car, slots;
  };
  for (const Case& c : {Case{1, 1, 4}, Case{8, 1, 3}, Case{11, 2, 10}, Case{13, 3, 6}, Case{6, 4, 9}}) {
    rh::TrainCar_controller* car = s.car(c.car, c.cargo);
    ASSERT_EQ(car->cargo_Save_Trigger->cargo.size(), size_t(c.slots)) << "cargo " << c.cargo;
    EXPECT_EQ(s.shown(*car), c.slots) << "the template shows every slot";
    for (auto& h : car->cargo_Save_Trigger->cargo) {
      EXPECT_EQ(h->parent(), car->cargo_tr.get());
      EXPECT_EQ(h->get_component<rh::Cargo_type>()->id_data, c.cargo);
    }
    EXPECT_EQ(car->cargo_id_data, c.cargo);
    // The template shows all its slots, yet they add no mass until setCargo has counted them.
    EXPECT_EQ(car->rb->mass(), s.pack.Table.WeightOneCar) << "the empty car weighs WeightOneCar";
    EXPECT_FLOAT_EQ(car->setCargo(0), s.pack.Table.WeightOneCar);
    EXPECT_EQ(s.shown(*car), 0);
    // Shown again by hand, since setCargo(0) has just hidden them all.
    for (auto& h : car->cargo_Save_Trigger->cargo) h->set_active(true);
    EXPECT_FLOAT_EQ(car->setCargo(2), s.pack.Table.WeightOneCar + 2 * s.pack.Cargos[size_t(c.cargo)].weight);
    // Setting the same count twice gives the same weight, and the returned value is the body's
    // mass.
    EXPECT_FLOAT_EQ(car->rb->mass(), car->setCargo(2));
    EXPECT_TRUE(car->cargo_Save_Trigger->enabled()) << "the yard's trigger counts";
  }
  // Loose cargo has no slots; an unknown cargo id builds an empty car.
  EXPECT_TRUE(s.car(0, 0)->cargo_Save_Trigger->cargo.empty());
  // No options at all: no cargo, and a car for the run and not for the yard.
  rh::TrainCar_controller* run = rh::build_car(s.pack.TrainCars[3], {0, 0});
  EXPECT_TRUE(run->cargo_Save_Trigger->cargo.empty());
  EXPECT_FALSE(run->cargo_Save_Trigger->enabled()) << "the run's trigger is off";
}

TEST(CarTemplate, HatchesTurnAndDoorsSlideByTheRecordsKind) {
  TemplateStage s;
  rh::TrainCar_controller* tank = s.car(3, 12);
  ASSERT_EQ(tank->Door.size(), 3u);
  ASSERT_EQ(tank->LoadZone.size(), 3u);
  // The count of visible zones, taken afresh at each call.
  auto shown = [&] {
    return std::count_if(tank->LoadZone.begin(), tank->LoadZone.end(), [](const auto& z) { return z->active_self(); });
  };
  EXPECT_EQ(shown(), 0) << "zones start hidden";
  // Half of three lids, rounded down, is one, so only lid 0 turns to +135 and the other two to
  // -135.
  tank->openDoor();
  s.seconds(0.5);
  // The first half of the lids turns one way, the rest the other.
  EXPECT_NEAR(tank->Door[0]->local_rotation(), 135, 1e-3);
  EXPECT_NEAR(tank->Door[1]->local_rotation(), -135, 1e-3);
  EXPECT_NEAR(tank->Door[2]->local_rotation(), -135, 1e-3);
  tank->ChangeLoadZone();
  EXPECT_EQ(shown(), 1) << "one zone at a time";
  int closed = 0;
  tank->closeDoor([&] { ++closed; });
  s.seconds(0.5);
  EXPECT_EQ(closed, 1);
  for (auto& d : tank->Door) EXPECT_NEAR(d->local_rotation(), 0, 1e-3);
  // Closing the doors also hides the zone that was shown.
  EXPECT_EQ(shown(), 0);

  rh::TrainCar_controller* box = s.car(2, 10);
  ASSERT_EQ(box->Door.size(), 2u);
  // Door 1 is checked, so the slide is seen to reach the last leaf and not just the first.
  const float x0 = box->Door[1]->local_position().x;
  box->openDoor();
  s.seconds(1.5);
  EXPECT_NEAR(box->Door[1]->local_position().x - x0, 2.25f, 1e-3);
  eng::LogCapture log;
  box->ChangeLoadZone();  // a car without zones does nothing
  EXPECT_TRUE(box->lastLoadZone.empty());
  EXPECT_TRUE(log.contains("нет зон загрузки"));
}

TEST(CarTemplate, TheLoadedPictureFillsFromTheBottomAndTheMoveRestoresGravity) {
  TemplateStage s;
  rh::TrainCar_controller* hopper = s.car(4, 4);
  eng::SpriteRenderer* loaded = hopper->CargoLoadedSprite.get();
  ASSERT_NE(loaded, nullptr);
  // A pivot at the bottom edge keeps the foot of the picture in place.
  EXPECT_FLOAT_EQ(loaded->pivot.y, 0);
  // The sprite and the car must share one material, or setFullnes would change a copy that is
  // never drawn.
  ASSERT_EQ(loaded->shared_material, hopper->CargoMaterialFuller);
  EXPECT_FLOAT_EQ(loaded->shared_material->fill_share(), 0) << "empty at first";
  hopper->setFullnes(0.4f);
  EXPECT_FLOAT_EQ(loaded->shared_material->get_float("_Fullnes"), 0.4f);
  // Values above 1 are cut to 1. NaN fails each comparison, so an ordinary clamp could let it
  // through; it has to end up as 0.
  hopper->setFullnes(7);
  EXPECT_FLOAT_EQ(hopper->Fullnes, 1);
  hopper->setFullnes(NAN);
  EXPECT_FLOAT_EQ(hopper->Fullnes, 0);

  int arrived = 0;
  // The first argument is the x to reach; the callback must come once, on arrival.
  hopper->move(30, 5, 0, [&] { ++arrived; }, false);
  // One step puts the car on its way, so the gravity check looks at the middle of the move and not
  // at its start.
  s.steps(1);
  for (auto& b : hopper->all_RB) EXPECT_EQ(b->gravity_scale(), 0) << "no gravity on the way";
  s.seconds(1.6);
  EXPECT_EQ(arrived, 1);
  EXPECT_NEAR(hopper->game_object().position().x, 30, 0.05);
  for (auto& b : hopper->all_RB) EXPECT_EQ(b->gravity_scale(), 1);

  // A landed piece fills the first hidden slot and books its weight with the yard.
  hopper->setCargo(0);
  // With no list of bodies, the second argument is the weight to book.
  hopper->cargoPlace(nullptr, 0.3f);
  EXPECT_EQ(s.yard.booked, std::vector<float>{0.3f});
  EXPECT_EQ(s.shown(*hopper), 1);
  // Only the one shown slot is saved, although the hopper has more; the car id is the record it
  // was built from.
  rh::TrainCar_cargo_settings saved = hopper->GetTrainCar_Cargo_Settings(true);
  EXPECT_EQ(saved.cargo.size(), 1u);
  EXPECT_EQ(saved.trainCar_id_data, 4);
}

TEST(CarTemplate, BrakeStartsOneSparkRoutineAndNeutralChangesOnlyABrakingCar) {
  TemplateStage s;
  rh::TrainCar_controller* car = rh::build_car(s.pack.TrainCars[0], {0, 0});
  s.steps(1);
  // Neutral before any braking must leave the wheel motors off, whereas after Break it keeps them
  // on with the weaker torque.
  car->Neutral();  // rolling from the start: the joints keep the template's free roll
  for (auto& j : car->wheels) EXPECT_FALSE(j->use_motor());
  car->Break();
  // Holding the shared state keeps it alive, so a second routine could not reuse its address and
  // pass for the first.
  const auto first = car->IteratorCorutine.state().lock();
  car->Break();  // already braking: no second routine
  EXPECT_EQ(car->IteratorCorutine.state().lock(), first);
  EXPECT_TRUE(car->IteratorCorutine.running());
  for (auto& j : car->wheels) {
    EXPECT_TRUE(j->use_motor());
    EXPECT_FLOAT_EQ(j->motor().max_motor_torque, car->BreakForce);
  }
  // Letting go of the brake stops the spark routine and swaps the motor torque from BreakForce to
  // NeutralBreakForce.
  car->Neutral();
  EXPECT_FALSE(car->IteratorCorutine.running());
  EXPECT_EQ(car->state, 1);
  for (auto& j : car->wheels) EXPECT_FLOAT_EQ(j->motor().max_motor_torque, car->NeutralBreakForce);
}

}  // namespace

#include "engine/app/systems.h"
#include "engine/render/camera.h"

namespace {

// With RAILHAUL_CAR_SHOTS=<folder>: the five cars as the yard shows them (doors and hatches
// open, a zone shown, the gauges part filled, every slot filled), for looking at.
TEST(CarPicture, TheFiveCarsForTheEye) {
  const char* dir = std::getenv("RAILHAUL_CAR_SHOTS");
  // Skipped unless the variable is set, so a normal run writes no pictures.
  if (!dir) GTEST_SKIP() << "set RAILHAUL_CAR_SHOTS to save the pictures";
  rh::ContentPack pack;
  std::vector<std::string> problems;
  eng::paths::set_content_dir(kData);
  ASSERT_TRUE(rh::ContentPack::read(kData / "content", pack, problems));
  struct Shot {
    const char* name;
    // A cargo of -1 means no cargo: the builder then gets a null record, and the pack is not
    // indexed with a negative number.
    std::vector<std::pair<int, int>> cars;  // car record, cargo
  };
  for (const Shot& shot : {Shot{"cars_doors", {{2, 11}, {3, 12}}}, Shot{"cars_open", {{4, 5}, {1, 8}}},
                           Shot{"cars_loose", {{0, -1}, {1, 7}}}}) {
    // A new world for each shot, so the cars of one picture don't show up in the next.
    eng::World world;
    eng::SystemsOptions o;
    o.headless_video = true;
    o.width = 1280;
    o.height = 720;
    eng::Systems systems(world, o);
    eng::GameObject* cam = world.create_object("Main Camera");
    cam->set_tag("MainCamera");
    auto* camera = cam->add_component<eng::Camera>();
    camera->background = {0.56f, 0.74f, 0.86f, 1};
    camera->orthographic_size = 7.5f;
    // Half the view is 7.5 * 1280 / 720 = 13.3 wide, so the picture spans about x = -0.8 to 25.8
    // and takes in cars at 0 and 13.
    cam->set_position({12.5f, 2.5f, -10});
    float x = 0;
    for (auto [carId, cargoId] : shot.cars) {
      rh::Car_build_options opt;
      opt.cargo_id = cargoId;
      opt.cargo = cargoId >= 0 ? &pack.Cargos[size_t(cargoId)] : nullptr;
      rh::TrainCar_controller* car = rh::build_car(pack.TrainCars[size_t(carId)], {x, 0}, opt);
      // With the bodies out of the simulation, the world step below can't make the car fall or
      // roll out of its pose.
      for (auto& b : car->all_RB) b->set_simulated(false);
      const size_t n = car->Door.size();
      // Doors are put straight into the open pose that openDoor reaches by tween: 2.25 along for
      // sliding doors, +135 or -135 for lids.
      for (size_t i = 0; i < n; ++i) {
        if (pack.TrainCars[size_t(carId)].type == rh::cagro_type::manipulator_door)
          car->Door[i]->set_local_position(car->Door[i]->local_position() + eng::Vec3{2.25f, 0, 0});
        else
          car->Door[i]->set_local_rotation(i < n / 2 ? 135.0f : -135.0f);
      }
      if (!car->LoadZone.empty()) car->LoadZone[0]->set_active(true);
      car->setFullnes(0.6f);
      x += 13;
    }
    // One step before drawing gives the new components their first update.
    world.step(1.0 / 60);
    systems.draw();
    EXPECT_TRUE(systems.save_png(std::string(dir) + "/" + shot.name + ".png"));
  }
}

}  // namespace
