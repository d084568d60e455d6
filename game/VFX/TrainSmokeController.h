#pragma once
// The locomotive's chimney: big and small smoke, overheat sparks and fire, four particle systems
// driven each physics step by the engine: sizes by speed (0..140 km/h), smoke colour from white
// to the locomotive's smoke paint by temperature, fire colour by temperature, and sparks and
// fire once the engine is above `overheatTemp` (not while the water floods it: white smoke).
// The garage's display trains use the same controller with the smoke off; the tunnel mouths
// switch the whole chimney with `active`.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"

namespace rh {

class Train_controller;
struct Smoke_settings;

class TrainSmokeController : public eng::Component {
 public:
  using Color32 = eng::Color32;

  Color32 whiteSmokeColor{235, 235, 232, 200};
  Color32 blackSmokeColor{25, 25, 25, 255};
  Color32 whiteSmallSmokeColor{245, 245, 245, 170};
  Color32 blackSmallSmokeColor{40, 40, 40, 255};

  bool overheat = true;
  float overheatTemp = 110;
  bool engineFlood = false;

  eng::Vec2 MIN_minMaxSizeParticle{0.6f, 1.0f}, MAX_minMaxSizeParticle{1.2f, 2.2f};
  eng::Vec2 MIN_minMaxSizeParticleFire{0.25f, 0.4f}, MAX_minMaxSizeParticleFire{0.5f, 0.8f};
  eng::Vec2 MIN_minMaxSizeParticleOverhead{0.05f, 0.08f}, MAX_minMaxSizeParticleOverhead{0.1f, 0.16f};

  eng::Vec2 minMaxTempForColorFire{90, 110};
  Color32 MinTempColorFire{255, 190, 70, 255};
  Color32 MaxTempColorFire{255, 60, 20, 255};

  eng::Handle<Train_controller> trainController;
  eng::Handle<eng::ParticleSystem> smokeBig, smokeSmall, overheatSparks, Fire;
  float tempNormalized = 0;
  bool isInit = false;

  // Binds the smoke to a locomotive; off when asked, or without a live locomotive.
  void Init(Train_controller* t, bool smokeOff);
  void SmokeOn();
  void SmokeOff();
  // The chimney shown or hidden as a whole (the tunnel mouths).
  void active(bool on) { game_object().set_active(on); }
  bool active() const { return game_object().active_self(); }
  void fixed_update() override;
  // One physics step's work (tests call it directly).
  void Step();
  Train_controller* train() const { return trainController.get(); }

 private:
  void SetEmission(bool on);
};

// Makes the four systems under `smoke` (children "smokeBig", "smokeSmall", "overheatSparks",
// "Fire") and the controller on it, from the designers' smoke settings.
TrainSmokeController* build_smoke(eng::GameObject* smoke, const Smoke_settings& s);

}  // namespace rh
