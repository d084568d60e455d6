/*
 * Blends two objects' rotations into its own object's, which stays unchanged while either is
 * missing.
 */
#include "game/BetweenAngle.h"

#include <cmath>

namespace rh {

float BetweenAngle::halfway(float a, float b) {
  // From 350 to 10: -340 becomes 20, so the result is 350 + 10 = 360.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return a + 0.5f * d;
}

void BetweenAngle::update() {
  eng::GameObject* a = Transform1.get();
  eng::GameObject* b = Transform2.get();
  if (!a || !b) return;
  game_object().set_rotation(halfway(a->rotation(), b->rotation()));
}

}  // namespace rh
