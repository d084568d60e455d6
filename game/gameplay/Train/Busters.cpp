/*
 * Carries a booster from purchase to expiry. The windows sell and offer the kinds, ActivateBust
 * takes one from the player's count and starts Timer, and OffBuster ends it, whether Timer ran out
 * or another caller cut it short. BustActive and CurrentBusterId describe the running entry and
 * change together in those two methods. Init has to come first, because without `data` there are
 * no counts and prices come out as 0. CheckBustersCount redraws the counts after each change made
 * here.
 */
#include "game/gameplay/Train/Busters.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/pause_requests.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Utils.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/UI/Arrow_indicator.h"
#include "game/gameplay/UI/Force_slider.h"
#include "game/gameplay/UI/Vertical_slider.h"

namespace rh {

namespace {

void show(const eng::Handle<eng::GameObject>& o, bool on) {
  if (eng::GameObject* g = o.get()) g->set_active(on);
}

void write(const eng::Handle<eng::Text>& t, const std::string& s) {
  if (eng::Text* x = t.get()) x->text = s;
}

}  // namespace

void Busters::start() {
  eng::Button* b = BusterButton.get();
  // The pulse is built once and loops without end; with auto-kill off, enableButton and
  // disableButton can rewind and reuse the same tween.
  if (b && !animButton) {
    animButton = eng::tween::scale(&b->game_object(), {1.12f, 1.12f, 1}, 0.6f)
                     ->set_ease(eng::Ease::in_out_sine)
                     ->set_loops(-1, eng::LoopType::yoyo)
                     ->set_auto_kill(false);
  }
  // The pulse survives only while the start count is at most 2 and the tutorial is done: a count
  // of 2 with the tutorial done keeps it, while a count of 3 or an unfinished tutorial stops it.
  const int level = eng::prefs().get_int("level_start_count", 0);
  if (level <= 2 && eng::prefs().get_int("tutorial_done", 0) != 0) return;
  stopPulse();
  eng::log_info("Выключаем анимацию кнопки {}", level);
}

// Stops the pulse for good: nothing here clears isAnimStop or builds the tween again outside
// start. The scale is written back to 1 last, so the button is not left at a size from the middle
// of a pulse.
void Busters::stopPulse() {
  isAnimStop = true;
  if (animButton) {
    animButton->restart();
    animButton->kill();
    animButton.reset();
  }
  if (eng::Button* b = BusterButton.get()) b->game_object().set_local_scale({1, 1, 1});
}

// The pause is held under this object's pointer, so it is given up here in case the component goes
// while a window is open; otherwise the game would stay stopped.
void Busters::on_destroy() { eng::pause_requests().release(this); }

// `data` has to be set before CheckBustersCount, which skips every kind without it.
void Busters::Init(Train_controller* locomotive, Data_manager* dm) {
  Train = locomotive;
  if (locomotive) locomotive->BustersSrc = this;
  data = dm;
  CheckBustersCount();
}

// The pointer leads into the player record itself, so adding or subtracting through it in
// PayBuster and ActivateBust needs no write back.
int32_t* Busters::countOf(int k) const {
  if (!data) return nullptr;
  Player_data_sm& p = data->Player;
  switch (k) {
    case 0: return &p.SandBusterCount;
    case 1: return &p.WaterBusterCount;
    case 2: return &p.EngineBusterCount;
    default: return nullptr;
  }
}

// Takes the price from the record of the locomotive being driven, then from GetTrain(-1), and
// gives 0 when neither is found.
int32_t Busters::costBuster() const {
  if (!data) return 0;
  Train_data_sm* r = nullptr;
  if (const Train_controller* t = Train.get()) r = data->GetTrain(t->id_data);
  if (!r) r = data->GetTrain(-1);
  return r ? r->costBuster : 0;
}

float Busters::priceOne(int k) const {
  if (k < 0 || size_t(k) >= Busters_list.size()) return 0;
  return Busters_list[size_t(k)].kCost * float(costBuster());
}

float Busters::gold() const { return data ? float(data->Player.safeGold) : 0.0f; }

void Busters::CheckBustersCount() {
  const eng::Handle<eng::GameObject>* apply[3] = {&ApplySand, &ApplyWater, &ApplyEngine};
  const eng::Handle<eng::GameObject>* pay[3] = {&PaySand, &PayWater, &PayEngine};
  const eng::Handle<eng::Text>* text[3] = {&SandCount, &WaterCount, &EngineCount};
  for (int k = 0; k < 3; ++k) {
    int32_t* c = countOf(k);
    if (!c) continue;
    // The test for -29 has to come before the clamp, which would turn it into 0 instead of 2. Any
    // other negative count becomes 0.
    if (*c == -29) *c = 2;
    if (*c < 0) *c = 0;
    show(*apply[k], *c != 0);
    show(*pay[k], *c == 0);
    write(*text[k], "x" + std::to_string(*c));
  }
  // The buy controls test against the current locomotive's price of one.
  int32_t cost = 0;
  if (data)
    if (Train_data_sm* r = data->GetTrain(-1)) cost = r->costBuster;
  const bool can = gold() >= float(cost);
  for (auto* b : {&PaySandBtn, &PayWaterBtn, &PayEngineBtn}) Utils::setInteractable(b->get(), can, false);
}

void Busters::OpenWindow() {
  show(BusterWindow, true);
  eng::pause_requests().hold(this);
  stopPulse();
}

// Hides both windows, since either may be showing, and only then lets the game go on.
// OpenPayBuster and closePayBuster just swap the windows, so the pause lasts through a purchase.
void Busters::CloseWindow() {
  show(BusterWindow, false);
  show(payBusterWindow, false);
  eng::pause_requests().release(this);
}

// With a kCost of 2, a costBuster of 5 and a payCount of 3 the total is 30, and the button works
// only with at least 30 gold. It must run after each change of curBusterPay or payCount.
void Busters::refreshPayWindow() {
  const float total = priceOne(curBusterPay) * float(payCount);
  write(payCountT, "x" + std::to_string(payCount));
  write(payCost, fmt::format("{}", total));
  Utils::setInteractable(PayBusterBtn.get(), gold() >= total, false);
}

void Busters::OpenPayBuster(int k) {
  if (k < 0 || k > 2 || size_t(k) >= Busters_list.size()) return;
  show(PayObjSand, k == 0);
  show(PayObjWater, k == 1);
  show(PayObjEngine, k == 2);
  curBusterPay = k;
  payCount = 1;
  refreshPayWindow();
  show(BusterWindow, false);
  show(payBusterWindow, true);
  if (data) {
    write(BankGold, fmt::format("{}", float(data->Player.safeGold)));
    write(BankSilver, fmt::format("{}", float(data->Player.safeSilver)));
  }
}

void Busters::payCountPlus(int d) {
  payCount += d;
  // The amount stops at 1: a minus step from 1 gives 0, which is put back to 1. There is no upper
  // limit here; too large an amount just disables the purchase button.
  if (payCount < 2) payCount = 1;
  refreshPayWindow();
}

void Busters::PayBuster() {
  const float price = Busters_list.empty() || size_t(curBusterPay) >= Busters_list.size()
                          ? 0
                          : Busters_list[size_t(curBusterPay)].kCost * (float(costBuster()) * float(payCount));
  int32_t* c = countOf(curBusterPay);
  // The gold is asked for last, so nothing is charged when there is no count to add to. If getGold
  // refuses, the purchase window stays open with the count unchanged.
  if (c && data && data->Player.getGold(price, false)) {
    *c += payCount;
    closePayBuster();
  }
  CheckBustersCount();
}

void Busters::closePayBuster() {
  show(BusterWindow, true);
  show(payBusterWindow, false);
}

void Busters::ActivateBust(int i) {
  if (i < 0 || size_t(i) >= Busters_list.size()) return;
  // One booster at a time: a second one would start a second timer and scale the sound twice.
  if (BustActive) {
    eng::log_info("Бустер уже активен: {}", CurrentBusterId);
    return;
  }
  int32_t* c = countOf(i);
  if (c && *c <= 0) return;  // only a kind with a count can be applied
  // The id and the flag are set before the routine starts, so that Timer finds its entry through
  // CurrentBuster() from the first step.
  CurrentBusterId = i;
  BustActive = true;
  Buster& b = Busters_list[size_t(i)];
  timer_ = start_routine(Timer(b.Time));
  if (eng::Button* btn = BusterButton.get()) Utils::setInteractable(btn, false, false);
  if (c) *c -= 1;
  CheckBustersCount();
  // Closing the window also releases the pause; Timer waits on physics steps and would not move
  // while the game is held.
  CloseWindow();
  if (auto* a = b.Arrow_Indicator.get()) a->StartShake();
  if (auto* a = b.Arrow_Indicator2.get()) a->StartShake();
  if (auto* s = b.Slider.get()) s->setPosition(1);
  if (b.Sound) {
    if (eng::Vec2* p = soundPitchPower ? soundPitchPower() : nullptr) {
      // The old range is kept as a copy because multiplying by kPitch and dividing again could
      // leave a rounding error. The flag records that a copy exists, so OffBuster does not write
      // back a range it never saved.
      savedPitch_ = *p;
      scaledPitch_ = true;
      *p = *p * kPitch;
    }
    if (eng::Vec2* v = soundVolumePower ? soundVolumePower() : nullptr) {
      savedVolume_ = *v;
      scaledVolume_ = true;
      *v = *v * kVolume;
    }
    if (auto* f = b.SliderF.get()) f->setCurrentAgain();
  }
  if (auto* t = b.TimerSlider.get()) {
    t->set_value(0);
    t->game_object().set_active(true);
  }
  if (auto* f = b.SliderF.get()) f->setForce1();
}

// Counts down in steps of 0.02 and keeps the full length in allTime for the bar: with a Time of
// 10, the bar stands at 0.5 when 5 seconds are left. A time of 0 or less skips the loop and ends
// the booster at once.
eng::Routine Busters::Timer(float t) {
  const float allTime = t;
  timeLeft_ = t;
  while (t > 0) {
    if (const Buster* b = CurrentBuster())
      if (auto* s = b->TimerSlider.get()) s->set_value(Utils::remap(0, allTime, 0, 1, t));
    t -= 0.02f;
    timeLeft_ = t > 0 ? t : 0;
    co_await eng::next_fixed_step();  // one physics step of 0.02 s: stands still while stopped
  }
  timeLeft_ = 0;
  OffBuster();
}

void Busters::OffBuster() {
  // Needed when the booster is ended early: a Timer left running would later call OffBuster again
  // and could cut short the next booster.
  stop_all_routines();
  timeLeft_ = 0;
  BustActive = false;
  if (eng::Button* btn = BusterButton.get()) Utils::setInteractable(btn, true, false);
  // With no booster running the id is -1, so the call only clears the timer state and turns the
  // button on.
  if (CurrentBusterId < 0 || size_t(CurrentBusterId) >= Busters_list.size()) {
    CurrentBusterId = -1;
    return;
  }
  Buster& b = Busters_list[size_t(CurrentBusterId)];
  if (auto* a = b.Arrow_Indicator.get()) a->StopShake();
  if (auto* a = b.Arrow_Indicator2.get()) a->StopShake();
  if (b.Sound) {
    if (eng::Vec2* p = soundPitchPower ? soundPitchPower() : nullptr; p && scaledPitch_) *p = savedPitch_;
    if (eng::Vec2* v = soundVolumePower ? soundVolumePower() : nullptr; v && scaledVolume_) *v = savedVolume_;
    if (auto* f = b.SliderF.get()) f->setCurrentAgain();
  }
  scaledPitch_ = scaledVolume_ = false;
  if (auto* t = b.TimerSlider.get()) {
    t->set_value(1);
    t->game_object().set_active(false);
  }
  if (auto* s = b.Slider.get()) {
    s->setPosition(0);
    s->setPosition(1);
  }
  CurrentBusterId = -1;
}

// Acts only when the engine dies or comes back, using Engine as the last seen state. Writing the
// button on every step would undo disableButton and the switch-off in ActivateBust one step later.
void Busters::fixed_update() {
  const Train_controller* t = Train.get();
  if (!t) return;
  const float heals = t->engine.heals;
  if (heals <= 0 && Engine) {
    Utils::setInteractable(BusterButton.get(), false, false);
    Engine = false;
  } else if (heals > 0 && !Engine) {
    Utils::setInteractable(BusterButton.get(), true, false);
    Engine = true;
  }
}

void Busters::enableButton() {
  if (!isAnimStop && animButton) {
    animButton->restart();
    animButton->play();
  }
  Utils::setInteractable(BusterButton.get(), true, false);
}

// Rewinds before pausing, so the button rests at its starting size. After stopPulse only the
// interactable state changes.
void Busters::disableButton() {
  if (!isAnimStop && animButton) {
    animButton->restart();
    animButton->pause();
  }
  Utils::setInteractable(BusterButton.get(), false, false);
}

}  // namespace rh
