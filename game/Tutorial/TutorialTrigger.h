#pragma once
// A tutorial trigger on the track (data/track/props.json names them: "tutorial_station",
// "tutorial_sand", "tutorial_add_mission", "tutorial_tow"). The tutorial arms the one its due
// slide waits for; when any collider enters an armed trigger it asks for the slide once and
// goes. With frictionTrain above 0 it also makes the rails slippery for the sand lesson (the
// locomotive's wheel friction at that factor, no help from the sand, a train moving forward
// damped). TutorialTriggerTag reacts only to colliders of its tag and changes nothing on the
// train.
#include <cstdint>
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/physics/physics2d.h"

namespace rh {

class TutorialTrigger : public eng::Component {
 public:
  std::string id;
  int32_t Slide_id = 0;
  bool active = false;
  float frictionTrain = 0;
  eng::Event<int32_t> Event;

  void on_trigger_enter(eng::Collider2D& other) override;
  // A collider entered; `forward`: its body moves to the right. Tests call it directly.
  void entered(bool forward, eng::Rigidbody2D* body);
};

class TutorialTriggerTag : public eng::Component {
 public:
  int32_t Slide_id = 0;
  bool active = false;
  std::string tag;
  eng::Event<int32_t> Event;

  void on_trigger_enter(eng::Collider2D& other) override;
};

}  // namespace rh
