#pragma once
// One-shot: once marked ready with a value, runs its callback with that value after the frame
// and destroys its object.
#include <functional>

#include "engine/core/object.h"

namespace rh::Orva {

class SettingsCMPMainThreadCallbackDispatcher : public eng::Component {
 public:
  std::function<void(bool)> callback;
  void SetReady(bool value) {
    ready_ = true;
    value_ = value;
  }
  void late_update() override;

 private:
  bool ready_ = false, value_ = false, done_ = false;
};

}  // namespace rh::Orva
