/*
 * Lays each coupling rod between the crank pins of two neighbouring wheels, recomputed every frame
 * from the wheels' current transforms.
 */
#include "game/gameplay/Train/Wheel_rods.h"

#include <cmath>

#include "engine/render/sprite.h"

namespace rh {

void Wheel_rods::late_update() {
  // A rod with no wheel after its own index is left where it stands.
  for (size_t i = 0; i < rods.size() && i + 1 < wheels.size(); ++i) {
    eng::GameObject* rod = rods[i].get();
    eng::GameObject* a = wheels[i].get();
    eng::GameObject* b = wheels[i + 1].get();
    if (!rod || !a || !b) continue;
    // The crank pin sits at +x of the wheel's own frame.
    const eng::Vec3 pa = a->transform_point({crank, 0, 0});
    const eng::Vec3 pb = b->transform_point({crank, 0, 0});
    rod->set_position({(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, pa.z - 0.01f});
    rod->set_rotation(std::atan2(pb.y - pa.y, pb.x - pa.x) * 57.29578f);
    if (auto* sr = rod->get_component<eng::SpriteRenderer>()) {
      const float len = std::hypot(pb.x - pa.x, pb.y - pa.y);
      // The extra 0.35 carries the rod 0.175 past each pin.
      sr->size = {len + 0.35f, sr->size.y};
    }
  }
}

}  // namespace rh
