#pragma once
// The live locomotive of a drive: a component on the locomotive's template object.
//
// It owns the six live part records, the list of coupled cars, the driving mode State, the
// autopilot flag and the extra push addVelocity, and advances the whole locomotive model once a
// frame while isInit is set (the driving HUD sets it after its own initialisation):
//   1 time, 2 engine.update, 3 water (cools, or pours into the engine), 4 engine.setSpeed
//   (burns fuel, heats), 5 sand, 6 filter, 7 wheel rpm, 8 speed of Train_rb, 9 the push over
//   locomotive and cars, 10 no reversing past x = -150, 11 weather power, 12 wind particles,
//   13 steam-puff timing from the first driven wheel's turn.
// Player controls do nothing while autoPilot is set; the Auto* controls act regardless. The
// scripted stops and drives, the perk repair and the hand-over of the parts to the hand-off
// record are routines of the same component (Train_controller_auto.cpp).
//
// A display instance (garage, paint) has the component switched off and no simulated bodies:
// only the looks (setColorBody, setColorSmoke, SmokeTrue/SmokeFalse) are used there.
//
// Instance is the player's locomotive (set by Init unless isTow), cleared when it is destroyed.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/Data_manager/Live_train.h"
#include "game/Data_manager/types/Train/Detail_type.h"
#include "game/gameplay/Train/Busters.h"
#include "game/gameplay/Train/Details/Engine.h"
#include "game/gameplay/Train/Details/Filter.h"
#include "game/gameplay/Train/Details/Fuel.h"
#include "game/gameplay/Train/Details/Sand.h"
#include "game/gameplay/Train/Details/Water.h"
#include "game/gameplay/Train/Details/Wheels.h"

namespace eng {
class Tween;
class Rigidbody2D;
class SpriteRenderer;
class ParticleSystem;
class FollowCamera;
}  // namespace eng

namespace rh {

class TrainCar_controller;
class TrainSmokeController;
class TargetCam;
class Train_manager;
class UI_train_controller;
class WeatherManager;
class Wheel_physics;

class Train_controller : public eng::Component, public Live_train {
 public:
  enum class state_type : int32_t { Drive = 0, Neutral = 1, Break = 2, BreakStop = 3, Reverse = 4 };

  // The share record of the percentage repair.
  struct detail {
    float current = 0;
    float volume = 0;
    float p = 0;
    Detail_type type = Detail_type::engine;
  };

  static Train_controller* Instance;

  eng::Handle<TrainSmokeController> smokeController, smokeController2;
  eng::Handle<eng::ParticleSystem> smokeChooh, smokeChooh2;  // left and right steam puffs
  eng::Handle<Busters> BustersSrc;
  eng::Vec3 offsetMenuSpawn{0, 0, 0};
  eng::Handle<UI_train_controller> UI;
  int32_t id_data = 0;  // -112 for the tow locomotive
  eng::Handle<eng::Rigidbody2D> Train_rb, Train_rb2;
  Train_manager* train_Manager = nullptr;
  eng::Handle<TargetCam> targetCam;
  eng::Handle<eng::SpriteRenderer> ColorBody, ColorBody2;
  std::vector<eng::Handle<eng::SpriteRenderer>> ColorRenderers;
  std::vector<eng::Handle<eng::GameObject>> Light;
  eng::Vec3 addVelocity{0, 0, 0};
  eng::Handle<eng::GameObject> Connector_left, Connector_right;
  std::vector<eng::Handle<TrainCar_controller>> TrainCars;  // coupling order, 0 right behind
  Wheels wheels;
  Engine engine;
  Filter filter;
  Water water;
  Sand sand;
  Fuel fuel;
  state_type State = state_type::Drive;
  eng::Vec2 weatherPowerSpeed{0, 100}, weatherPower{0, 100};
  eng::Handle<WeatherManager> weather;
  eng::Handle<eng::ParticleSystem> WindFx;
  eng::Vec2 WindParamSpeed{10, 100}, WindParamCount{0, 100};
  float all_weight = 0;
  float normal_weight = 10, max_weight = 20;
  float min_k_all_friction = 0.001f;
  bool isInit = false;
  bool isTow = false;
  bool isDubleTrain = false;
  bool isShowX2Icon = false;  // the garage shows the double-reward badge
  eng::Handle<eng::GameObject> SpawnPoint;
  float kSpeedAnim = 1;
  bool isUphill = false, isDownHill = false;
  bool leftChooh = true;
  float maxEmissiveChoohSmoke = -1;
  bool autoPilot = false;
  float lastBrakeForce = 0;
  float time_raund = 0;
  eng::RoutineHandle goToPosCorutine, StopToCallbackCor, DeselerateStopCor, SparksWheel, CallbackForDistCorutine;
  bool permoment = false;
  eng::Handle<eng::FollowCamera> followCamera;
  int32_t numCam = -1;
  float time = 0;
  // The driven wheels' scene side, made by the template builder (wheels.suspension points here).
  std::vector<std::unique_ptr<Wheel_physics>> wheelBodies;

  eng::Event<float, bool> WheelsSlideEvent;  // slide 0..1, State is BreakStop
  eng::Event<float> PowerEvent;              // new throttle, or -1: dead engine or empty tank
  eng::Event<float, bool> SandEvent;         // valve, true
  eng::Event<float, bool> WaterEvent;        // valve, true
  eng::Event<> TransmitionEvent;
  eng::Event<> LampSignalEvent;
  eng::Event<> EngineBangEvent;
  eng::Event<float> BeepEvent;
  eng::Event<> Chooh;

  Train_controller();
  ~Train_controller() override;
  void on_destroy() override;
  void update() override;

  // --- lifecycle ---
  // Sets the locomotive up for a drive (cars coupled already): camera, masses, parts, routines.
  void Init(eng::FollowCamera* camera, Train_manager* manager, int32_t id);
  void InitParams();

  // --- player controls (nothing while autoPilot) ---
  void Accelerate();
  void ReverseAccelerate();
  void Break(float forceP, bool breakCars);
  void Neutral();
  // --- scripted controls ---
  void AutoAccelerate();
  void AutoReverseAccelerate();
  void AutoNeutral();
  void AutoBreak(float forceP, bool breakCars);

  // Throttle 0..1; refused (PowerEvent(-1), throttle 0) with a dead engine or fuel of 1 or less.
  void setTargetSpeed(float speed);
  void setState(state_type type) { State = type; }
  // Overall condition 0..1: the mean of the six parts' shares.
  float getHeals() const;

  // The running booster: BustersSrc's current entry while BustActive, else nullptr.
  const Busters::Buster* runningBuster() const;

  // --- camera positions along the train (-1 locomotive, -2 second body or tow, 0.. cars) ---
  void SwitchCam(eng::GameObject* tow);
  void LeftCam(eng::GameObject* tow);
  void RightCam(eng::GameObject* tow, bool toEnd);

  // --- looks (also on a display instance) ---
  void setColorBody(float r, float g, float b, float a);
  void setColorSmoke(float r, float g, float b, float a);
  void setColorSmoke(const eng::Color& small, const eng::Color& big);
  void setLight(bool active);
  void SmokeTrue();
  void SmokeFalse();
  // Steam puffs: a puff starts each half turn of the first driven wheel, and stops a quarter
  // turn later.
  void ChoohListener();
  void ChoohListener2();

  // --- scripted stops and drives ---
  using Callback = std::function<void()>;
  // Stops at x = pos_x, then calls back; ignored while a permanent stop runs (its callback is
  // then called when that stop ends).
  void StopInPosition(float pos_x, float pos_y, float pos_z, Callback callback, bool permoment);
  // Waits until the locomotive is (almost) still, then calls back.
  void StopToCallBack(Callback callback);
  // Drives Connector_left to `target`'s x, then calls back; after 20 s of game time it brakes,
  // logs and calls back.
  void goToPosition(eng::GameObject* target, Callback callback);
  void goAway(Callback callback);
  // Calls back once the locomotive has moved `dist` units to the right.
  void CallbackForDist(float dist, Callback callback);
  void StopCorutines();
  void TestStop10m();
  static constexpr float kGoToPositionLimit = 20;

  // --- scripted side ---
  void repairPercent(float per);
  void repair10percent() { repairPercent(10); }
  void saveToTransferData();
  void setUphillStatus(bool run);
  void setDownhillStatus(bool run) { isDownHill = run; }
  // One check of the perk reserve routine (every second of game time).
  void perkReserveStep();

  // The model's frame step, steps 1 to 7 (the part models); `update` adds the body steps.
  void stepParts(float dt);

  // --- Live_train ---
  const eng::Object& live_object() const override { return *this; }
  int32_t live_id_data() const override { return id_data; }
  size_t live_wheel_count() const override { return wheels.wheels.size(); }
  void save_parts(Engine& e, Wheels& w, Water& wa, Filter& f, Fuel& fu, Sand& s) const override;
  void load_parts(const Engine& e, const Wheels& w, const Water& wa, const Filter& f, const Fuel& fu,
                  const Sand& s) override;
  std::vector<TrainCar_cargo_settings> save_cars() const override;

 private:
  eng::Routine PerkReserve();
  eng::Routine DeselerateStop(float pos_x, Callback callback);
  eng::Routine StopToCallback(Callback callback);
  eng::Routine GoToPos(eng::Handle<eng::GameObject> target, Callback callback);
  eng::Routine GoAway(Callback callback);
  eng::Routine DistWatch(float target_x, Callback callback);
  void stepBodies(float dt);
  void endPermanentStop();
  float trainX() const;
  int perkIndex_ = 0;
  std::vector<Callback> afterPermanent_;  // stops and waits asked during a permanent stop
  std::shared_ptr<eng::Tween> tween;  // the smoke-preview tween
  float choohTurn_ = 0;   // degrees the first driven wheel has turned since the last puff
  bool choohOn_ = false;  // a puff is running (its stop comes a quarter turn later)
  bool loggedNoWeather_ = false, loggedReverseEnd_ = false;
};

}  // namespace rh
