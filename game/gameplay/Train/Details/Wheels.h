#pragma once
// The locomotive's driven wheels: live state during a run and saved state (one entry per wheel).
// Plain data for now; the wheel simulation adds its behaviour and run-time members.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/saved_text.h"

namespace rh {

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
};

}  // namespace rh
