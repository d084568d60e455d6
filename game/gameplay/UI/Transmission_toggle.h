#pragma once
// The gear lever of the cab: three positions, 0 reverse, 1 neutral (brake applied), 2 forward.
// A press followed by a vertical drag of more than MinDeltaToggle / Sensitive frame pixels
// shifts one position (at most one per press); the shift into forward is refused while the
// train rolls backward faster than `Delta`, the shift into reverse while it rolls forward
// faster than `Delta`, and the letter of the locked-out position is greyed each physics step.
// Every shift raises `ChangeTransmission` once. Pointer y grows upward here.
//
// The keyboard steps the lever through `stepUp` / `stepDown`, under the same refusals.
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/ui/events.h"

namespace eng {
class Text;
}

namespace rh {

class Transmission_toggle : public eng::Component,
                            public eng::IPointerDownHandler,
                            public eng::IDragHandler {
 public:
  eng::Event<int> ChangeTransmission;
  eng::Handle<eng::GameObject> Arrow;
  std::vector<eng::Handle<eng::GameObject>> Positions;  // 0 reverse, 1 neutral, 2 forward
  float Sensitive = 0.1f;
  float MinDeltaToggle = 5.0f;
  int DefaultTransmission = 1;
  float Delta = 0.3f;
  float Speed = 0.0f;  // the locomotive's x velocity, written by the cab each physics step
  float StartPosition = 0.0f;
  int currentTrans = 1;
  bool isToggle = true;
  // Letters greyed by LockTransmission: index 2 while rolling forward, 0 while rolling back (the
  // scene lists them so that those are the letters of the locked-out gears).
  std::vector<eng::Handle<eng::Text>> Trans_Chars;
  eng::Color OnColor{0.96f, 0.86f, 0.55f, 1};
  eng::Color OffColor{0.35f, 0.33f, 0.3f, 1};

  void Init();
  void setTransmission(int i);
  void LockTransmission(int num);
  // One shift up or down, refused like a drag's; true when the lever moved.
  bool stepUp();
  bool stepDown();

  void on_pointer_down(eng::PointerEventData& e) override;
  void on_drag(eng::PointerEventData& e) override;
  void fixed_update() override;

 private:
  void showArrow(int i);
  bool refused(int target) const;
  void drag(float y);
};

}  // namespace rh
