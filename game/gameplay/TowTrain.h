#pragma once
// The tow locomotive the player can call during a run, for gold or a rewarded advert. The call
// stops the player's train, places a tow locomotive (a template marked `isTow`) on flat track
// ahead, drives it back to the train's front coupling point and couples it with a spring; the
// cab and the train sound then drive the tow, which pulls the train. The tow ends at the next
// station zone or when the tow button is pressed again: the spring goes, the tow drives off and
// is destroyed, and the player's train is stopped by autopilot and handed its controls back.
//
// `isTowing` (from the tow's arrival until the train has stopped after uncoupling) is the run's
// own state: no crew perk fires meanwhile (`towingNow`); a run left during a tow takes the state
// with it. A call with no flat place ahead at all is refused before anything is paid; when the
// train has rolled past the last flat by the time it stops, the tow appears on the track surface
// `minDistToTrain` ahead.
//
// `Tow_notify` makes the tow prompt pulse a few times while the engine is dead.
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/Data_manager/types/Train/Train_data_sm.h"

namespace eng {
class Button;
class Text;
class Rigidbody2D;
class SpringJoint2D;
class Tween;
}  // namespace eng

namespace rh {

class Busters;
class Data_manager;
class Train_controller;
class Train_manager;
class UI_train_controller;
class TutorialController;

class TowTrain : public eng::Component {
 public:
  static TowTrain* Instance;
  // A tow locomotive is present in the open run (its tow service says so).
  static bool towingNow() { return Instance && Instance->isTowing; }

  int32_t GoldCount = 10;
  eng::Handle<eng::Text> CostTowText;
  eng::Handle<UI_train_controller> UI_Train_Controller;
  eng::Handle<Train_manager> Train_Manager;
  eng::Handle<Train_controller> Train;
  eng::Handle<Train_controller> TowTrainController;
  // The tow template: the layout (data/sprites/trains) and the locomotive record whose tuning
  // it takes.
  std::string towLayout = "sprites/trains/tow.json";
  int32_t towRecord = 0;
  float minDistToTrain = 40;
  eng::Handle<eng::GameObject> Window_panel, Connectiong_panel, TutorialAccept, NormalAccept;
  eng::Handle<eng::Button> GoldButton;
  eng::Handle<Busters> BusterSrc;
  eng::Handle<eng::Button> button;  // not read
  bool isTowing = false;
  int32_t TutorialSlideId = -1;
  eng::Handle<TutorialController> tutorialController;
  eng::Handle<eng::SpringJoint2D> spring;
  bool ButtonDeactive = false;
  bool isConnecting = false;
  eng::Handle<eng::Rigidbody2D> target;
  Data_manager* data = nullptr;  // the game state (Data_manager::Instance when unset)

  // The train sound follows this locomotive (the train sound's InitTrain); empty: no sound.
  std::function<void(Train_controller&)> soundFollow;
  // A point on flat track at or beyond x, or none: the test line's or the generator's, unless
  // set (tests).
  std::function<std::optional<eng::Vec2>(float)> flatAhead;

  void awake() override;
  void on_destroy() override;

  void OpenWindow();
  void CloseWindow();
  void CallTowTrainAds();
  void CallTowTrainGold();
  void BlockButtonCall(bool flag) { ButtonDeactive = flag; }
  void CallTowNow();
  void endTowing();
  void DisconectAndAway(bool neutral);

  // Where a tow would appear for the player's train now, or none (no flat place ahead).
  std::optional<eng::Vec2> placeAhead() const;

 private:
  Data_manager* dm() const;
  bool callChecks();  // steps 1-3 of a call; false: stop there
  void arrive();
  void couple();
  eng::Vec2 surfaceAt(float x) const;
  void reportCall();
};

// The tow prompt's pulse: while the engine is dead (and not on autopilot) the prompt punches its
// scale `Count` times, after a random delay in `TimeBetweenNotify`, at most `AllCount` times a
// run.
class Tow_notify : public eng::Component {
 public:
  eng::Vec2 TimeBetweenNotify{1, 3};
  eng::Vec2 Scale{0.25f, 0.25f};
  float ScaleTime = 1;
  int32_t Count = 2;
  int32_t AllCount = 2;
  eng::Vec2 origScale{1, 1};
  Data_manager* data = nullptr;
  bool anim = false;
  int32_t allCountInt = 0;
  std::shared_ptr<eng::Tween> animationSec;

  void start() override;

 private:
  eng::Routine Poll();
  void startPolling(Data_manager& dm);
  bool started_ = false;
};

}  // namespace rh
