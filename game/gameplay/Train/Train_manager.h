#pragma once
// The one component of the run scene that builds the train when the run starts: the
// locomotive of the hand-off record from its record, settled on the track by 250 script-stepped
// physics steps (5 s) before any car, then one car per saved car content with its pieces,
// linked to the track, the cab and the game state; the saved wear restored and, in the
// tutorial, the damage rates eased. During the run it couples filled cars (a skipped loading,
// a station's add-on cargo) and serves the two camera buttons.
//
// The track is the test line when the scene has one, else the route's line, which the generator
// lays at step 9 (after the locomotive is known: its top speed shapes the speed zones). Until then
// a short flat start piece at the line's start height carries the locomotive through its
// settling; it is removed once the line is laid. When the generation fails the run leaves for
// the map.
//
// A bad saved car (unknown car record) is skipped with its line; the rest of the train is
// built. When the run's scene ends it logs "Train digest: " and 16 hex digits, a 64-bit hash of
// the frame count and of every train body's position, angle and velocity (one seed and one
// script give one digest).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/Cargo_loading/Cargo_type_saver.h"

namespace eng {
class FollowCamera;
}

namespace rh {

class Data_manager;
class TransferData;
class Train_controller;
class TrainCar_controller;
class Busters;

class Train_manager : public eng::Component {
 public:
  // A filled car: cargo `id_data_cargo` in a car of record `id_data_car` holding `pieces`.
  struct FullCar {
    std::string name = "НАЗВАНИЕ ГРУЗА ДЛЯ УДОБСТВА";
    int32_t id_data_cargo = 0;
    int32_t id_data_car = 0;
    int32_t pieces = 6;
  };

  eng::Handle<eng::FollowCamera> CineCam;
  eng::Vec2 Spawn_position{0, 0};
  eng::Handle<Train_controller> TowTrain;
  eng::Handle<Train_controller> Current_train;
  std::vector<FullCar> FullCarsCargo;
  int32_t id_cargo_spawn = 0;
  float id_cargo_Count = 1;
  bool isTutorial = false;
  eng::Handle<eng::GameObject> LeftCamBtn, RightCamBtn;
  eng::Handle<Busters> busters_src;  // the scene's boosters, initialised with the locomotive
  eng::Handle<eng::GameObject> Start_piece;  // the settling ground before the line is laid
  int32_t id_train = 0;
  Data_manager* data_manager = nullptr;

  void start() override;
  void on_destroy() override;

  void Init(Data_manager* data);
  Train_controller* Inst_Train(int32_t id);
  // The car of record `id`; with `cargoId` a cargo record, the full-car template of that cargo
  // (every slot piece shown, no piece weight on the body yet).
  TrainCar_controller* Inst_TrainCar(int32_t id, int32_t cargoId = -1);
  // False (logged) for an unknown cargo record: the piece is skipped.
  bool Inst_Cargo(int32_t id, eng::Vec3 position, eng::Quat rotation, TrainCar_controller& car);
  TrainCar_controller* AddTrainCar(int32_t carId, Train_controller& train, const std::vector<Cargo_type_saver>* cargo,
                                   bool isAddmission);
  // Couples ceil(fraction) filled cars; returns the piece count of each car coupled.
  std::vector<int> AddTrainCarCargo(Train_controller& train, int32_t cargoId, float fraction, bool isAddmission);
  // Keeps the lowest `count` pieces of a full-car template (their weight added to the body),
  // destroys the others and lists the kept ones in the trigger in the holder's child order.
  void loadCargo(TrainCar_controller& car, int count, int32_t cargoId);
  void connect_trainCar(TrainCar_controller& car, Train_controller& train);
  void LeftCamera();
  void RightCamera();
  void AddTestCar();

  // The digest of the train's bodies now.
  uint64_t digest() const;

 private:
  // Lays the flat start piece under a spawn at `at` (once).
  void lay_start_piece(eng::Vec2 at);
  bool initDone_ = false;
};

}  // namespace rh
