#pragma once
// The template builders: a locomotive or a car made as scene objects from its record and its
// layout (Train_layout.h), the way the run, the garage and the developer rig need them.
//
// A locomotive is one object holding the Train_controller and the main body (box collider,
// tag "Train_body", layer Train) with children: the body and detail sprites (the body tinted
// by the paint colour), one wheel body per layout wheel on a motor wheel joint (circle collider,
// tag "Train", its own SparkOnSlide, its sprite), the coupling rods, three tank bodies welded to
// the body, the coupling points, the spawn point, the camera target, the chimney smoke, the
// steam puffs, the sand jets and the head lamp. The part records take the tuning of the record's
// current levels. The locomotive's wheel materials are its own.
//
// A car is one object holding the TrainCar_controller and its body (layer TrainCar, tag
// "TrainCar") with wheel bodies on free-rolling wheel joints and a spring coupling that
// couple_car connects to the body ahead. At the body's frame sit the cargo holder ("Cargo",
// the pieces' parent) and the cargo trigger ("Cargo_trigger", its Cargo_save_trigger); the
// interior picture is drawn behind the cargo, the body in front of it, the door leaves and
// hatch lids in front of the body; the load zones ("FluidPlace_<i>", hidden) and the loaded
// picture ("CargoLoaded", empty) are there for the loading yard.
//
// A display instance (garage, paint: `simulated` false) has no bodies, its Train_controller is
// switched off, and only the sprites and looks are there: body, detail, the wheels standing
// with their rods, and the chimney, which smokes in the smoke colour while SmokeTrue holds.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/Data_manager/types/Cargo_data_sm.h"
#include "game/Data_manager/types/Train/TrainCar_data_sm.h"
#include "game/Data_manager/types/Train/Train_data_sm.h"
#include "game/gameplay/Train/Train_layout.h"

namespace rh {

class Train_controller;
class TrainCar_controller;

// A layout of the content folder, read once (strictly) and kept; nullptr (logged) when it
// cannot be read.
const Train_layout* train_layout(const std::string& rel);
const Car_layout* car_layout(const std::string& rel);

// The spring coupling's rest length. Its car-side anchor sits this far inside the car from the
// car's front coupling point, so that at rest the two coupling points meet while the spring
// keeps a length along the train: a zero-length spring would also pull the bodies' ends
// together across the rail and carry load from car to locomotive.
inline constexpr float kCouplingGap = 0.4f;

// What a car is built with beyond its record and layout.
struct Car_build_options {
  // The cargo whose slots the car gets (shown, listed by the trigger in pose order); without a
  // record, or for a cargo the layout has no slots for, the car has no slot pieces.
  int32_t cargo_id = -1;
  const Cargo_data_sm* cargo = nullptr;
  // The loading yard's car: the trigger area has its sensor and the trigger is on. In the run
  // it has neither.
  bool loading = false;
};

// Builds the locomotive of `record` with its left end on the rail top at `position`.
// nullptr (logged) when its template has no readable layout.
Train_controller* build_locomotive(const Train_data_sm& record, eng::Vec2 position, bool simulated = true);
Train_controller* build_locomotive(const Train_data_sm& record, const Train_layout& layout, eng::Vec2 position,
                                   bool simulated = true);
// Builds a car of `record` at `position` (left end, rail top); its body weighs the layout's
// empty mass.
TrainCar_controller* build_car(const TrainCar_data_sm& record, eng::Vec2 position,
                               const Car_build_options& options = {});
TrainCar_controller* build_car(const TrainCar_data_sm& record, const Car_layout& layout, eng::Vec2 position,
                               const Car_build_options& options = {});
// Makes a piece of `cargo` (record `cargo_id`, no physics) under the car's cargo holder at a
// local pose, drawn behind the car's body, and lists it in the car's trigger.
eng::GameObject* add_car_piece(TrainCar_controller& car, const Cargo_data_sm& cargo, int32_t cargo_id, eng::Vec3 position,
                               eng::Quat rotation);
// The slot poses of `cargo_id` in `layout`, or nullptr when it has none.
const Layout_slots* car_slots(const Car_layout& layout, int32_t cargo_id);

// Couples `car` behind the locomotive's last car (or the locomotive): its front coupling point
// is put on the rear coupling point of the body ahead, its bodies take that
// body's velocity, its spring coupling is connected, its wheel sparks are set up, and it joins
// the locomotive's TrainCars.
void couple_car(TrainCar_controller& car, Train_controller& train);

}  // namespace rh
