#pragma once
// The sand box, its valve and its jets: live and saved state. Open sand adds friction to the
// wheels and runs out in proportion to the valve; the box body's mass follows the fill.
#include <functional>
#include <vector>

#include "engine/core/saved_text.h"
#include "game/gameplay/Train/Details/Run_only.h"

namespace rh {

class Train_controller;

class Sand {
 public:
  // One sand jet with the emission rate it had when the box was set up (run time only).
  struct sand_fx {
    eng::AssetRef particles;
    float startEmission = 0;

    RH_SAVED_FIELDS(particles, startEmission)
    bool operator==(const sand_fx&) const = default;

    // --- run time only ---
    float rate = 0;                                 // the rate last written
    Run_only<std::function<void(float)>> setRate;  // writes the jet's emission rate
  };

  float volume = 1000;  // box size (tuning)
  float currentSand = 0;
  float sandPerSec = 1;  // at a fully open valve (tuning)
  float k_Friction = 1;  // friction added per unit of valve opening (tuning)
  eng::AssetRef tank_rb;
  float massaPerUnit = 0.002f;           // (tuning)
  float pressure = 0;                    // valve opening 0..1
  std::vector<eng::AssetRef> particles;  // the sand jets

  RH_SAVED_FIELDS(volume, currentSand, sandPerSec, k_Friction, tank_rb, massaPerUnit, pressure, particles)
  bool operator==(const Sand&) const = default;

  // --- run time only ---
  std::vector<sand_fx> sand_Fxes;  // every jet with its start rate, filled by init
  bool soundShot = false;          // the empty-box reaction has happened
  float standartValue = 0, standartValue2 = 0;
  float tankMass = 0;
  Run_only<Train_controller*> Train;
  Run_only<std::function<void(float)>> setTankMass;
  // The jets the template builder found (emission rate now, setter); init lists them.
  struct Jet {
    float rate = 0;
    std::function<void(float)> setRate;
  };
  Run_only<std::vector<Jet>> jets;

  void init(Train_controller* train);
  void pour(float dt);
  void setPressure(float p, bool nosound);
  void repair();
  void setParams(const Sand& other, bool without_maxheals);
};

}  // namespace rh
