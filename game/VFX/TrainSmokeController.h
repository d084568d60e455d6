#pragma once
// The locomotive's smoke. For now the seam its users meet: the switch the tunnel mouths set,
// the binding to a locomotive, and the two smoke colours (32-bit RGBA) the paint window and the
// locomotive set. The smoke effect fills the rest of this class.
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

  bool active = true;  // the smoke is on
  Color32 blackSmallSmokeColor{40, 40, 40, 255};
  Color32 blackSmokeColor{25, 25, 25, 255};

  // Binds the smoke to a locomotive, with the smoke off when asked.
  void Init(Train_controller* train, bool smokeOff) {
    train_ = train;
    active = !smokeOff;
  }
  void setSmoke(bool on) { active = on; }
  Train_controller* train() const { return train_; }

 private:
  Train_controller* train_ = nullptr;
};

}  // namespace rh
