#pragma once
// What the yard, the loader and the gripper pieces need of the loading driver
// (`Train_car_manager` derives from this): its flags, and the current car's slot operations.
// Without a current car the slot operations do nothing and the distance is infinite.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {
class Rigidbody2D;
}

namespace rh {

class Cargo_loading_driver : public eng::Component {
 public:
  // The current car stands open at the loading place and takes cargo. The yard delivers, the
  // loader pours and a released gripper piece snaps into the car only while it is set.
  bool isWaitCargo = false;
  bool isAddMission = false;  // set by the yard
  int32_t id_data = -1;       // car record of this loading, set by the yard

  // Cars finished in this scene.
  virtual int finishedCarCount() const = 0;
  // The current car's distance from a world point to its cargo zone or nearest ghost place.
  virtual float getMinPlaceDistance(eng::Vec2 point) = 0;
  // The current car's slot filling: with `bodies`, one slot per body (each booked and
  // destroyed); without, one slot booked with `mass`.
  virtual void cargoPlace(std::vector<eng::Handle<eng::Rigidbody2D>>* bodies, float mass) = 0;
};

}  // namespace rh
