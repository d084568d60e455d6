#pragma once
// The arrow of a slide. The arrow object is turned to point; its icon is not turned but shows
// the picture drawn for the nearest direction of `m_ArrowSprites` (the nearest the shorter way
// round; of two equally near, the earlier).
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace eng {
class Image;
}

namespace rh {

struct ArrowSprite {
  float Angle = 0;  // degrees
  std::string Sprite;
};

class TutorialArrow : public eng::Component {
 public:
  bool m_IsDelay = false;
  float fade_delay = 0.5f;  // the fade-in's delay (ActivateFade starts it at once)
  eng::Handle<eng::Image> m_ArrowIcon;
  std::vector<ArrowSprite> m_ArrowSprites;

  void awake() override;
  void SetSprite();
  void CheckIsDelay();
  void ActivateFade();

  // The index of the entry nearest `angle` degrees; -1 without entries.
  static int nearest(const std::vector<ArrowSprite>& sprites, float angle);

 private:
  eng::TweenRef fade_;
};

}  // namespace rh
