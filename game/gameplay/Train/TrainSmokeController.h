#pragma once
// The locomotive's chimney smoke. For now the seam the locomotive and the garage use: binding to
// a locomotive, the two smoke colours (32-bit RGBA) and the switch. The drawn smoke, its colour
// from the engine temperature and the weather grow in this class.
#include <cstdint>

#include "engine/core/object.h"

namespace rh {

class Train_controller;

class TrainSmokeController : public eng::Component {
 public:
  struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
  };

  Color32 blackSmallSmokeColor{40, 40, 40, 255};
  Color32 blackSmokeColor{25, 25, 25, 255};
  bool smokeOn = true;

  // Binds the smoke to a locomotive, with the smoke off when asked.
  void Init(Train_controller* train, bool smokeOff) {
    train_ = train;
    smokeOn = !smokeOff;
  }
  void setSmoke(bool on) { smokeOn = on; }
  Train_controller* train() const { return train_; }

 private:
  Train_controller* train_ = nullptr;
};

}  // namespace rh
