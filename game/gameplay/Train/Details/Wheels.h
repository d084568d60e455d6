#pragma once
// The locomotive's driven wheels: live state during a run and saved state (one entry per wheel).
//
// The set turns the driving commands into motor speed and torque on every intact wheel, sets
// their friction from the throttle, sand, weather and perks, measures their mean spin, and runs
// the wear routine: a wheel spinning faster than the train moves wears (one pool for the whole
// set with spare pools when DamagAllWheel, else each wheel on its own), sparks and finally
// breaks; a broken wheel brakes and drags and never gets drive torque. Commands before init do
// nothing. The scene side of each wheel (joint, collider, sparks, sprite) is a Wheel_scene.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/saved_text.h"
#include "game/Data_manager/types/Crew/Crew_perks_data_sm.h"
#include "game/gameplay/Train/Details/Run_only.h"
#include "game/gameplay/Train/Details/Wheel_scene.h"

namespace rh {

class Train_controller;

class Wheels {
 public:
  struct Wheel {
    float heals = 100;         // 0..100, 0 is broken
    eng::AssetRef joint2D;     // the wheel joint
    eng::AssetRef collider2D;  // circle collider of the joint's connected body
    eng::AssetRef spark;       // the body's slide sparks
    eng::AssetRef spriteRenderer;

    RH_SAVED_FIELDS(heals, joint2D, collider2D, spark, spriteRenderer)
    bool operator==(const Wheel&) const = default;

    // --- run time only ---
    float motorSpeed = 0, motorTorque = 0;  // the motor last written
    float friction = 0;                     // the friction last written
    bool brokenMaterial = false;
    Run_only<Wheel_scene*> scene;  // none in a saved copy
  };

  int32_t Level = 0;
  std::vector<eng::AssetRef> wheels_suspension;  // objects whose joints are the driven wheels
  std::vector<Wheel> wheels;
  eng::AssetRef normal_physics_material;
  eng::AssetRef Broken_physics_material;
  float FrictionWeather = 0;         // added by the weather
  float FrictionBreak = 0.05f;       // braking without the cars (tuning)
  int32_t CountIterationSpark = 10;  // wear passes per second
  float DemagePerSec = 1;            // wear per second at the largest slide (tuning)
  float minDeltaVelocitySpark = 2;   // slide below which a wheel neither sparks nor wears
  eng::Color BrokenWheelColor;       // colour a broken wheel fades to
  float TimeColored = 1;             // seconds of that fade
  bool DamagAllWheel = false;        // one pooled health with spare pools
  float AllHeals = 600;              // current pool (100 once the wheels are set up)
  int32_t AllHealsCount = 6;         // spare pools left (wheel count - 1 once set up)
  float curSlide = 0;                // last slide share 0..1
  float standartValue = 0;           // DemagePerSec kept while a booster replaces it

  RH_SAVED_FIELDS(Level, wheels_suspension, wheels, normal_physics_material, Broken_physics_material, FrictionWeather,
                  FrictionBreak, CountIterationSpark, DemagePerSec, minDeltaVelocitySpark, BrokenWheelColor,
                  TimeColored, DamagAllWheel, AllHeals, AllHealsCount, curSlide, standartValue)
  bool operator==(const Wheels&) const = default;

  // --- run time only ---
  float maxVelocity_wheel = 0;  // wheel surface speed at full motor speed
  bool isInit = false;
  float rpm = 0;             // last mean angular velocity
  eng::Vec2 motor{0, 0};     // the motor last written (speed, torque)
  float bonusFriction = 1;   // MoreFriction's Value while active, else 0
  float KbonusFriction = 1;  // Afterburner's Value while active, else 1 (on the sand term)
  float deltaVelocity = 0;   // slide of the wheel visited last
  Run_only<Train_controller*> Train;
  Run_only<Crew_perks_data_sm::PerkItem*> Overspeed, Afterburner, MoreFriction;
  // The wheel joints of wheels_suspension in order, as the template builder made them.
  Run_only<std::vector<Wheel_scene*>> suspension;

  void init(Train_controller* train);
  void Accelerate();
  void ReverseAccelerate();
  void Break(float P, bool breakCars);
  void Neutral();
  void setWheels(float speed, float torque);
  void setWheel(float speed, float torque, Wheel& wheel);
  void setFriction(float k, float pressure);
  float getRPM();
  // One pass of the wear routine over every wheel (IteratorSpark runs it
  // CountIterationSpark times a second).
  void sparkPass();
  eng::Routine IteratorSpark();
  float getHeals() const;
  void repair();
  // Percentage repair: wheels x per points go first into the pool, every further 100 buys back
  // a spare, the rest tops up the pool; each wheel's own health also gains per. Never past full.
  void repair(float per);
  void repairOne();
  // Copies the saved state of `other`: wheel health over the shorter of the two lists, then the
  // pool; out-of-range values are clamped (logged).
  void setParams(const Wheels& other);

 private:
  void makeAsNew(Wheel& w);
  int maxSpares() const { return wheels.empty() ? 0 : int(wheels.size()) - 1; }
};

}  // namespace rh
