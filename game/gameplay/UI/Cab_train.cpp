/*
 * Keeps one shared weak reference, so a destroyed locomotive reads as null.
 */
#include "game/gameplay/UI/Cab_train.h"

namespace rh {

namespace {
Cab_ref& current() {
  static Cab_ref ref;
  return ref;
}
}  // namespace

Cab_train* cab_locomotive() { return current().get(); }
void set_cab_locomotive(Cab_train* train) { current() = Cab_ref(train); }

}  // namespace rh
