#pragma once
// The locomotive test rig: a track of edge colliders on the "ground" layer (a long flat from
// x = -300, then for each slope of data/scenes/train_rig.json a flat of 200 m, a climb, 60 m
// on top and a descent), one locomotive built from its record at a chosen level with cars behind it,
// initialised for a drive. The developer scene "TrainRig", the rig tests, the content check's
// drive and the locomotive benchmark all drive this rig.
//
//   rh::Train_rig rig = rh::Train_rig::build(options);   // in the current world
//   rig.train->setTargetSpeed(1);  ... step the world ...
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/Data_manager/types/Train/TrainCar_data_sm.h"
#include "game/Data_manager/types/Train/Train_data_sm.h"
#include "game/gameplay/Train/Train_layout.h"

namespace eng {
class GameObject;
}

namespace rh {

class Train_controller;
class TrainCar_controller;

struct Train_rig {
  struct Options {
    Train_data_sm locomotive;    // its record (level fields as given)
    int level = -1;              // >= 0: every part at this level (clamped to the tables)
    TrainCar_data_sm car;        // the kind of car coupled
    int cars = 0;
    float load = 0;              // cargo mass in each car (the game's mass unit)
    float start_x = 0;           // the locomotive's left end
    // Cars of different kinds and loads, in train order; when given, car/cars/load are unused.
    struct Car {
      TrainCar_data_sm record;
      float load = 0;
    };
    std::vector<Car> carList;
    std::string rig = "scenes/train_rig.json";
  };

  Train_controller* train = nullptr;
  std::vector<TrainCar_controller*> cars;
  Rig_layout layout;
  eng::GameObject* ground = nullptr;
  // Where each slope's climb starts and ends (x), in the order of the layout's slopes.
  std::vector<float> climbStart, climbEnd;
  // The track's height at x.
  float height(float x) const;

  // Builds the track and the train and calls the locomotive's Init; isInit is left to the
  // caller (the HUD sets it in a run). train is nullptr (logged) when a layout cannot be read.
  static Train_rig build(const Options& options);
  // How many full cars weigh the locomotive's max_weight at that level.
  static int carsForMaxWeight(const Train_data_sm& record, float fullCarMass);

 private:
  std::vector<eng::Vec2> points_;
};

}  // namespace rh
