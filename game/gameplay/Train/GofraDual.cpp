/*
 * Spaces the bellows pieces along the line between two end objects, bends that line by their
 * relative tilt and blends the rotation across it.
 */
#include "game/gameplay/Train/GofraDual.h"

#include <cmath>

#include "game/Utils.h"

namespace rh {

void GofraDual::update() {
  if (!leftPart || !rightPart || parts.empty()) return;
  const int n = int(parts.size());
  const eng::Vec3 l = leftPart->position(), r = rightPart->position();
  nap = {(r.x - l.x) / float(n), (r.y - l.y) / float(n)};
  // The z components of the ends' rotations as quaternions: sin(angle / 2).
  const float lz = std::sin(leftPart->rotation() * 0.017453292f / 2);
  const float rz = std::sin(rightPart->rotation() * 0.017453292f / 2);
  deltaAngle = Utils::remap(-0.2f, 0.2f, 1, -1, lz - rz);
  auto wrap = [](float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360;
    return remapAngle(a);
  };
  // Angles are brought to -180..180 so the blend crosses zero: ends at 350 and 10 become -10 and
  // 10.
  leftAngle = wrap(leftPart->rotation());
  rightAngle = wrap(rightPart->rotation());
  for (int i = 0; i < n; ++i) {
    eng::GameObject* piece = parts[size_t(i)].get();
    if (!piece) continue;
    angle = Utils::remap(0, float(n - 1), 90, 270, float(i));
    // The cosine is about 0 at 90 and 270 degrees and -1 at 180, so end pieces stay on the line
    // and the middle moves most.
    offset = {0, std::cos(angle * 0.0175f) * maxHeight * deltaAngle};
    pos = {l.x + nap.x * (float(i) + 0.5f) + offset.x, l.y + nap.y * (float(i) + 0.5f) + offset.y};
    piece->set_position({pos.x, pos.y, 0});
    angle = Utils::remap(0, float(n - 1), leftAngle, rightAngle, float(i));
    piece->set_rotation(angle);
  }
}

}  // namespace rh
