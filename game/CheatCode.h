#pragma once
// A developer tap code: the objects of `code` tapped in order complete it, store
// "cheat" + cheatName = 1 and run `Action` (the test actions below are bound to it). A wrong tap
// starts over; a code already stored completes again only with isInfinityCode. Scenes carry
// it only in developer builds.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace rh {

class CheatCode : public eng::Component {
 public:
  std::string cheatName;
  std::vector<eng::Handle<eng::GameObject>> code;
  bool isInfinityCode = false;
  int32_t cur_id = 0;
  std::function<void()> Action;

  // Gives every object of the code without pointer hooks a click that taps it.
  void start() override;
  void EnterNumCode(eng::GameObject* object);

  // Test actions.
  static void getMoney();     // 50000 silver, 9000 gold, 60 blueprints
  static void openRegions();  // the first region becomes active
};

}  // namespace rh
