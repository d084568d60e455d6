#pragma once
// A 2D sensor that raises `SendTriggerEnterEvent` when an object tagged `TagTriggerred` enters
// it (the run has no 3D physics: the sensor is the 2D trigger collider on the same object).
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"

namespace rh {

class Trigger_sender : public eng::Component {
 public:
  eng::Event<> SendTriggerEnterEvent;
  std::string TagTriggerred = "Train";

  void on_trigger_enter(eng::Collider2D& other) override;
};

}  // namespace rh
