#pragma once
// The loading yard's driver: brings one empty car at a time along the car track to the loading
// place, opens it and starts its timer, books every piece that lands in it, closes and records
// the car when it is full (paying the timer's reward), moves it on and brings the next, until the
// mission's pieces are all in; then hands the recorded cars to the hand-off record behind the
// cars the train brought, marks the mission loaded and opens "Gameplay". A rewarded advert skips
// the loading ("load at once").
//
// Start-up: the yard's Init, then the driver's, from one TD_cheker::whenLoaded, so the yard has
// chosen its row (and the driver's car record) before the first car is made. The driver keeps
// its own list of finished cars whenever the game state arrives.
//
// Bookings count the yard's pieces still to load down on a piece in and up on a piece out; they
// are ignored unless a car stands open. A second finish of the same car, a booking or finish after
// the end, and an advert after the end are ignored.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/Cargo_loading/Cargo_loading_driver.h"
#include "game/Cargo_loading/Cargo_save_trigger.h"
#include "game/Cargo_loading/TrainCar_cargo_settings.h"

namespace eng {
class Collider2D;
class Rigidbody2D;
class Text;
class Tween;
}  // namespace eng

namespace rh {

class Arrow_indicator;
class CargoLoadTimer;
class Data_manager;
class Manipulator;
class Spawn_place;
class TD_cheker;
class TrainCar_controller;
class TransferData;
struct Mission_data_sm;

class Train_car_manager : public Cargo_loading_driver, public Cargo_weight_book {
 public:
  static inline Train_car_manager* Instance = nullptr;
  // Where the driver's scene changes go (tests watch them); unset: Scene_manager::load_scene.
  static inline std::function<void(const std::string&)> LoadScene;

  // The largest mission share (car loads) a hand-off record may ask for.
  static constexpr float kMaxPercentCargo = 64;
  // Seconds of a car's move between two places.
  static constexpr float kMoveSeconds = 1.5f;
  // Summed piece weights are compared with this much slack.
  static constexpr float kWeightTolerance = 1e-3f;

  std::vector<eng::Handle<eng::GameObject>> TrainCar_placement;
  int32_t maxCountTrainCar = 10;
  eng::Handle<CargoLoadTimer> TimerLoad;
  eng::Handle<Spawn_place> spawner_place;
  std::vector<TrainCar_cargo_settings> TrainCars;
  eng::Handle<Cargo_save_trigger> current_TrainCar;
  eng::Handle<eng::GameObject> current_TrainCar_tr;
  eng::Handle<eng::Rigidbody2D> current_TrainCar_rb;
  eng::Handle<TrainCar_controller> current_TrainCar_controller;
  std::vector<eng::Handle<eng::Collider2D>> currnetCollider;
  int32_t num_point = 0;
  bool permTrainCar = true;
  bool endLoad = false;
  float all_weight = 0;
  float all_weight_cargo = 0;
  float one_weight = 0;
  eng::Handle<Arrow_indicator> vagonWeight, TrainWeight;
  eng::Handle<Manipulator> manipulator;
  eng::Handle<TransferData> transferData;
  eng::Handle<Data_manager> Data_Manager;
  eng::Handle<eng::Text> CargoLoad_t;  // the loaded weight
  eng::Event<float> onLoadCargo;       // cargo in the current car
  eng::Event<float> onLoadCargoAll;    // the train's weight
  float lastPercentCargo = 0;
  float RangePercentCargo = 0.08f;
  eng::Vec2 rangePercent{0.15f, 0.45f};
  eng::RoutineHandle ChangerLoadZoneCorutine;
  float targetPercent = 0, curPercent = 0;
  eng::Handle<TD_cheker> transferData_cheker;

  void awake() override;
  void start() override;
  void on_destroy() override;

  // The yard's Init and the driver's start-up with the game state `dm`.
  void Init(Data_manager& dm);
  void calcWeightTrain();
  void spawnCar();
  // Cargo_weight_book: a piece in (positive) or out (negative) of the current car.
  void addWeight(float w) override;
  eng::GameObject* currentCarBody() override;
  int CountCargoPlaceAvaibleInCar() const;
  void updateCargoLoadText();
  void setMaterialCargoPercent(float p);
  void AddTrainCar();
  void StopTimerAddReward();
  void AdsAutoLoad();
  void EndCargoLoading(bool autoLoad);
  // The end's hand-over: the finished cars after the train's (main mission's cars ahead of the
  // add-on's), "TrainCars n", and the mission (or, when it already is, the add-on) marked loaded.
  void handOverCars(TransferData& td) const;

  // Cargo_loading_driver.
  int finishedCarCount() const override { return int(TrainCars.size()); }
  float getMinPlaceDistance(eng::Vec2 point) override;
  void cargoPlace(std::vector<eng::Handle<eng::Rigidbody2D>>* bodies, float mass) override;

  // The analytics event of a car's timer (or of the advert skip) with its fields in order.
  void sendTimerEvent(const std::string& result);

  // A float from a hand-edited record as a whole number: cut toward zero, NaN 0, clamped to the
  // 32-bit range.
  static int32_t toInt(float v);
  // A mission's car share clamped to 0..kMaxPercentCargo (NaN 0), logged when it was not.
  static void checkPercentCargo(Mission_data_sm& m, const char* which);

 private:
  void onArrival();
  void onCarClosed();
  void onCarMoved();
  void setCollidersOn(bool on);
  void setBodiesKinematic(bool on);
  eng::Vec3 placement(int i) const;
  void loadScene(const std::string& name);
  const Mission_data_sm* mainMission() const;
  eng::Routine ChangerLoadZone();

  eng::Connection loaded_;
  std::shared_ptr<eng::Tween> fill_;
  bool finishing_ = false;  // the current car is being closed and recorded
  bool ending_ = false;     // the end sequence runs
};

}  // namespace rh
