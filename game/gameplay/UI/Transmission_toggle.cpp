/*
 * Holds the gear in currentTrans and shows it by giving the arrow the rotation of the matching
 * Positions object. Keyboard steps and drags test the range and `refused` first, then meet in
 * setTransmission, which moves the arrow and raises the event. Speed is an input from outside,
 * read by both the refusal test and the letter colouring.
 */
#include "game/gameplay/UI/Transmission_toggle.h"

#include "engine/ui/graphic.h"

namespace rh {

// An index outside Positions leaves the arrow as it was.
void Transmission_toggle::showArrow(int i) {
  auto* a = Arrow.get();
  if (!a || i < 0 || i >= static_cast<int>(Positions.size())) return;
  if (auto* p = Positions[i].get()) a->set_local_rotation(p->local_rotation());
}

// Raises the event too, so listeners must be connected beforehand to hear the default gear.
void Transmission_toggle::Init() {
  currentTrans = DefaultTransmission;
  showArrow(currentTrans);
  ChangeTransmission.raise(currentTrans);
}

// Tests neither range nor speed, and raises the event even when the gear is unchanged.
void Transmission_toggle::setTransmission(int i) {
  currentTrans = i;
  showArrow(i);
  ChangeTransmission.raise(i);
}

// Passing -1 matches no index and so lights all the letters.
void Transmission_toggle::LockTransmission(int num) {
  for (size_t i = 0; i < Trans_Chars.size(); ++i)
    if (auto* t = Trans_Chars[i].get()) t->color = static_cast<int>(i) == num ? OffColor : OnColor;
}

// With Delta 0.3, a Speed of -0.5 refuses position 2, while exactly -0.3 still allows it.
bool Transmission_toggle::refused(int target) const {
  const int last = static_cast<int>(Positions.size()) - 1;
  if (target == last && Speed < -Delta) return true;  // forward while rolling back
  if (target == 0 && Speed > Delta) return true;      // reverse while rolling forward
  return false;
}

bool Transmission_toggle::stepUp() {
  const int target = currentTrans + 1;
  if (target >= static_cast<int>(Positions.size()) || refused(target)) return false;
  setTransmission(target);
  return true;
}

bool Transmission_toggle::stepDown() {
  const int target = currentTrans - 1;
  if (target < 0 || refused(target)) return false;
  setTransmission(target);
  return true;
}

void Transmission_toggle::on_pointer_down(eng::PointerEventData& e) {
  isToggle = true;
  StartPosition = -e.position.y;
}

// With Sensitive 0.1 and MinDeltaToggle 5, a pull of 60 pixels gives 6 and shifts; 40 gives 4 and
// does not.
void Transmission_toggle::drag(float y) {
  if (!isToggle) return;
  const float d = (y - StartPosition) * Sensitive;
  if (d > MinDeltaToggle) {
    if (currentTrans + 1 < static_cast<int>(Positions.size())) {
      // Because the start is kept and isToggle stays set, a later drag event of the same press can
      // still shift once the train has slowed enough.
      if (refused(currentTrans + 1)) return;  // StartPosition kept
      isToggle = false;
      setTransmission(currentTrans + 1);
    }
    // At the end of the travel the origin follows the pointer, so a pull the other way counts from
    // here without first undoing the overshoot.
    StartPosition = y;
  } else if (d < -MinDeltaToggle) {
    if (currentTrans - 1 >= 0) {
      if (refused(currentTrans - 1)) return;
      isToggle = false;
      setTransmission(currentTrans - 1);
    }
    StartPosition = y;
  }
}

void Transmission_toggle::on_drag(eng::PointerEventData& e) { drag(-e.position.y); }

void Transmission_toggle::fixed_update() {
  if (Speed > Delta) LockTransmission(2);
  else if (Speed < -Delta) LockTransmission(0);
  else LockTransmission(-1);
}

}  // namespace rh
