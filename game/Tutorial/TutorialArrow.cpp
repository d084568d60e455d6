/*
 * Shows a tutorial arrow by choosing a picture for the object's rotation. awake() sets the picture
 * and, for a delayed arrow, makes it transparent until ActivateFade() brings it in.
 */
#include "game/Tutorial/TutorialArrow.h"

#include <cmath>

#include "engine/ui/graphic.h"

namespace rh {

int TutorialArrow::nearest(const std::vector<ArrowSprite>& sprites, float angle) {
  int best = -1;
  float best_diff = 0;
  for (size_t i = 0; i < sprites.size(); ++i) {
    // At 350 degrees, an entry at 0 differs by 350, folded to 10, and beats one at 270, which
    // differs by 80.
    float d = std::fmod(std::fabs(sprites[i].Angle - angle), 360.0f);
    if (d > 180.0f) d = 360.0f - d;
    if (best < 0 || d < best_diff) {
      best = int(i);
      best_diff = d;
    }
  }
  return best;
}

void TutorialArrow::awake() {
  if (m_ArrowSprites.empty()) return;
  SetSprite();
  CheckIsDelay();
}

void TutorialArrow::SetSprite() {
  float angle = game_object().local_rotation();
  if (angle < 0) angle += 360.0f;
  const int i = nearest(m_ArrowSprites, angle);
  eng::Image* icon = m_ArrowIcon.get();
  if (i < 0 || !icon) return;
  // The icon keeps its place on screen but stands upright: the picture shows the direction.
  icon->game_object().set_rotation(0);
  icon->sprite = m_ArrowSprites[size_t(i)].Sprite;
}

void TutorialArrow::CheckIsDelay() {
  if (!m_IsDelay) return;
  if (eng::Image* icon = m_ArrowIcon.get()) icon->color = {1, 1, 1, 0};
}

void TutorialArrow::ActivateFade() {
  eng::Image* icon = m_ArrowIcon.get();
  if (!icon) return;
  if (fade_) fade_->kill();
  // The tween holds a handle because the icon may be destroyed before the fade ends.
  eng::Handle<eng::Image> h(icon);
  fade_ = eng::tween::color([h] { return h ? h->color : eng::Color{1, 1, 1, 1}; },
                            [h](const eng::Color& c) {
                              if (eng::Image* i = h.get()) i->color = c;
                            },
                            {1, 1, 1, 1}, 0.3f)
              ->add_target(icon)
              ->set_real_time();
}

}  // namespace rh
