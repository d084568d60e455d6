#pragma once
// The run's boosters (sand, water, engine). The player holds a count of each kind in the player
// record; the booster button opens the booster window (the game stops), where a kind with a count
// is applied and a kind at zero is bought for gold in the purchase window. An applied booster
// runs for its `Time` of game time: the locomotive's parts read the running entry while
// `BustActive` is set, its gauges shake, its valve or lever is opened, the engine sound's ranges
// are scaled and its timer bar runs down, one physics step after another (so 10 s are 500 steps
// and the timer stands still while the game is stopped). A second activation while one runs is
// ignored. The tow train ends a running booster and switches the button off and on.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {
class Button;
class Text;
class Slider;
class Tween;
}  // namespace eng

namespace rh {

class Train_controller;
class Data_manager;
class Arrow_indicator;
class Vertical_slider;
class Force_slider;

class Busters : public eng::Component {
 public:
  // One kind of booster, set in the scene.
  struct Buster {
    std::string Name;
    float kCost = 1;
    float Speed = 1;                // on the engine's top speed and the wheels' motor speed
    float Power = 1;                // on the wheels' driving torque
    float Friction = 0;             // on the sand's friction coefficient; 0: no change
    float WheelDamage = 1;          // wheel wear per second in place of the wheels' own
    float K_temperature_water = 1;  // on the water's cooling; 1: no change
    float Time = 10;                // seconds of game time
    bool infinitySand = false;      // the box counts as full (100) and is not drawn down
    bool infinityWater = false;
    bool infinityFuel = false;
    eng::Handle<Arrow_indicator> Arrow_Indicator, Arrow_Indicator2;  // shake while it runs
    eng::Handle<Vertical_slider> Slider;                             // opened fully while it runs
    eng::Handle<Force_slider> SliderF;                               // put to full when it starts
    bool Sound = false;                                              // scale the engine sound
    eng::Handle<eng::Slider> TimerSlider;                            // the timer bar
  };

  eng::Handle<Train_controller> Train;
  std::vector<Buster> Busters_list;  // 0 sand, 1 water, 2 engine
  eng::Handle<eng::Button> BusterButton;
  eng::Handle<eng::GameObject> ApplySand, PaySand, ApplyWater, PayWater, ApplyEngine, PayEngine;
  eng::Handle<eng::GameObject> BusterWindow, payBusterWindow;
  eng::Handle<eng::Text> SandCount, WaterCount, EngineCount;
  eng::Handle<eng::Text> payCountT, payCost;
  eng::Handle<eng::Text> BankGold, BankSilver;
  eng::Handle<eng::GameObject> PayObjSand, PayObjWater, PayObjEngine;
  eng::Handle<eng::Button> PayBusterBtn;
  eng::Handle<eng::Button> PaySandBtn, PayWaterBtn, PayEngineBtn;
  eng::Handle<eng::Button> PayBtnPlus, PayBtnMinus;
  // The engine loop's pitch and volume ranges of the train sound (its `pitchPower` and
  // `volumePower`), bound by the scene; either may answer nullptr (no sound: that step is
  // skipped).
  std::function<eng::Vec2*()> soundPitchPower, soundVolumePower;
  float kPitch = 1.2f, kVolume = 1.3f;
  eng::Event<> onTwoRace;  // not raised
  int payCount = 1;
  int curBusterPay = 0;
  Data_manager* data = nullptr;
  bool Engine = true;  // last seen: the engine is alive
  bool BustActive = false;
  int CurrentBusterId = -1;
  bool isAnimStop = false;
  std::shared_ptr<eng::Tween> animButton;  // the booster button's pulse

  void start() override;
  void fixed_update() override;
  void on_destroy() override;

  void Init(Train_controller* locomotive, Data_manager* dm);
  void CheckBustersCount();
  void OpenWindow();
  void CloseWindow();
  void OpenPayBuster(int k);
  void payCountPlus(int d);
  void PayBuster();
  void closePayBuster();
  void ActivateBust(int i);
  void OffBuster();
  void enableButton();
  void disableButton();

  // The running booster; read only while BustActive. nullptr when the id is not in the list.
  const Buster* CurrentBuster() const {
    if (CurrentBusterId < 0 || size_t(CurrentBusterId) >= Busters_list.size()) return nullptr;
    return &Busters_list[size_t(CurrentBusterId)];
  }

  // The count of kind k in the player record (nullptr outside 0..2 or without the game state).
  int32_t* countOf(int k) const;
  // The gold price of one of kind k: kCost × the live locomotive's costBuster.
  float priceOne(int k) const;
  // Game time left on the running booster's timer (0 when none runs).
  float timeLeft() const { return timeLeft_; }

 private:
  eng::Routine Timer(float t);
  int32_t costBuster() const;
  float gold() const;
  void refreshPayWindow();
  void stopPulse();
  eng::RoutineHandle timer_;
  float timeLeft_ = 0;
  // The sound ranges as they were before the running booster scaled them: put back exactly.
  eng::Vec2 savedPitch_{0, 0}, savedVolume_{0, 0};
  bool scaledPitch_ = false, scaledVolume_ = false;
};

}  // namespace rh
