#pragma once
// A fly-up-and-fade effect: the group rises to a world height of 1000 while its images and
// texts fade out, over one second; Play shows it and runs it again from the start.
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

namespace rh {

class UpFlyAnim : public eng::Component {
 public:
  void Play();
  void awake() override;
  const std::vector<eng::TweenRef>& tweens() const { return tweens_; }

 private:
  std::vector<eng::Handle<eng::Graphic>> graphics_;
  std::vector<eng::TweenRef> tweens_;
};

}  // namespace rh
