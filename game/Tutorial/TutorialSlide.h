#pragma once
// One tutorial slide: a panel that stops the game, points at one control and waits until the
// player uses it (a click or press on one of `Event_ok_go`, any object of a registered type, or
// a value reaching `IntToFunc`). While shown it hides and shows objects, may lock every other
// button of the scene, moves the camera's framing and some transforms by `offset`, and hands
// its completion to the controller. Closing runs in real time (the game is stopped): the
// message fades, the big pop-up folds away, then `time_to_close`, then the callback and onClose.
//
// A slide completes once: a second completion while it closes (a slider sending values, a
// double click) is ignored.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {
class Button;
class FollowCamera;
}  // namespace eng

namespace rh {

class TutorialEvent;
class TutorialMessage;
class TutorialArrow;

class TutorialSlide : public eng::Component {
 public:
  int32_t slide_id = 0;
  bool EnableButtonToEventOkGo = false;
  std::vector<eng::Handle<eng::GameObject>> Event_ok_go;
  std::vector<eng::Handle<eng::GameObject>> GOs_setInactive;
  std::vector<eng::Handle<eng::GameObject>> GOs_setActive;
  float time_to_open = 0;
  float time_to_close = 0;
  bool ShowByEvent = false;
  // Every scene object with a component of this registered type completes the slide
  // (Tutorial_types.h); empty: none.
  std::string TypeObject_for_event_ok;
  float IntToFunc = 0;
  bool isMore = false;
  bool isLess = false;
  bool TimeResume = true;
  bool EndTutorial = false;
  bool m_IsWaitMessageAnim = true;
  std::function<void(int32_t)> callback_s;
  std::vector<eng::Handle<TutorialEvent>> events;
  bool DisableAllButtons = false;
  bool StopTrain = false;
  eng::Handle<eng::FollowCamera> follow_camera;
  eng::Vec3 offset{};
  bool SetNormalUIpositionAfterClose = false;
  std::vector<eng::Handle<eng::GameObject>> TransformToOffset;
  bool click = true;
  eng::Event<> onClose;
  eng::Vec3 normal_offset{};
  eng::Handle<TutorialMessage> m_Message;
  eng::Handle<TutorialArrow> m_Arrow;
  std::vector<eng::Handle<eng::Button>> Buttons;
  // The track trigger whose passing asks for this slide (with ShowByEvent).
  std::string trigger;
  float frictionTrain = 0;  // handed to that trigger when it is armed (0: the rails as they are)
  // Run first when the slide is shown: the scene's builder finds there what the slide points at
  // (a mission card, say, exists only once the board is filled).
  std::function<void()> before_show;
  // Run once when the slide is completed, before its closing: the controller records the step
  // there, so a completion that changes the scene (and takes the slide with it) is not lost.
  std::function<void(int32_t)> on_completed;

  void setEvents(std::function<void(int32_t)> callback);
  void removeEvents();
  // Starts the closing sequence (once).
  void TimeToClose(int32_t id);
  void Ok(int i);
  void Ok(float i);

  bool shown() const { return shown_; }
  bool closing() const { return closing_; }
  // The controller's view of the slide's life.
  void mark_shown(bool on) {
    shown_ = on;
    if (on) closing_ = false;
  }

 private:
  eng::Routine Closing(int32_t id);
  eng::Routine TypeSearch();
  void attach(eng::GameObject* target, bool through_closing);

  bool shown_ = false;
  bool closing_ = false;
  bool offset_applied_ = false;
  eng::RoutineHandle search_;
};

}  // namespace rh
