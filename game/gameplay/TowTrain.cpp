/*
 * Runs the paid or ad-funded tow from the call to the tow's departure. CallTowNow brakes the
 * player's train and waits for it to stand, arrive builds the tow ahead and drives it up, and
 * couple joins the two with a spring. DisconectAndAway removes the spring, sends the tow off and
 * gives the controls back. Each stage is started by a callback from a locomotive, so state lives
 * in isConnecting, isTowing, spring and TowTrainController, and callbacks hold handles in case
 * this object is gone. Tow_notify separately draws attention to its object when the engine is
 * dead.
 */
#include "game/gameplay/TowTrain.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/pause_requests.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/services/analytics.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/ADS/AppLovinBase.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Tutorial/TutorialController.h"
#include "game/Utils.h"
#include "game/gameplay/Generator_random_location/Random_location_generator.h"
#include "game/gameplay/Physics_layers.h"
#include "game/gameplay/Test_line.h"
#include "game/gameplay/Train/Busters.h"
#include "game/gameplay/Train/Train_builder.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/Train/Train_manager.h"
#include "game/gameplay/UI/Train_cab.h"
#include "game/gameplay/UI/UI_train_controller.h"
#include "game/inter_scene/TD_cheker.h"

namespace rh {

TowTrain* TowTrain::Instance = nullptr;

namespace {

void show(const eng::Handle<eng::GameObject>& o, bool on) {
  if (eng::GameObject* g = o.get()) g->set_active(on);
}

// A missing connector gives the origin, so the joint then anchors at the body's own centre point.
eng::Vec2 local_xy(const eng::Handle<eng::GameObject>& o) {
  if (!o) return {0, 0};
  const eng::Vec3 p = o->local_position();
  return {p.x, p.y};
}

}  // namespace

void TowTrain::awake() {
  if (!Instance) Instance = this;
}

void TowTrain::on_destroy() {
  // Without this, destroying the object with its window open would leave the pause held.
  eng::pause_requests().release(this);
  if (Instance == this) Instance = nullptr;
}

// A manager set on this object wins over the global one.
Data_manager* TowTrain::dm() const { return data ? data : Data_manager::Instance; }

void TowTrain::OpenWindow() {
  if (ButtonDeactive || isConnecting) return;
  // The same button has two uses: with a tow present it ends the towing instead of opening the
  // window.
  if (TowTrainController) {
    endTowing();
    return;
  }
  show(Window_panel, true);
  // The hold is keyed by this object, and CloseWindow, CallTowNow and on_destroy all release it
  // under the same key.
  eng::pause_requests().hold(this);
  Data_manager* d = dm();
  const bool tutorial = d && d->isTutorial();
  show(TutorialAccept, tutorial);
  show(NormalAccept, !tutorial);
  if (!Train) Train = Train_controller::Instance;
  // The price comes from the locomotive's own record; without a record GoldCount keeps its earlier
  // value.
  if (d && Train)
    if (Train_data_sm* r = d->GetTrain(Train->id_data)) GoldCount = r->costTow;
  // No data counts as no gold, so the button stays off unless the tow costs nothing.
  const float gold = d ? float(d->Player.safeGold) : 0.0f;
  Utils::setInteractable(GoldButton.get(), gold >= float(GoldCount), false);
  if (eng::Text* t = CostTowText.get()) t->text = std::to_string(GoldCount);
}

void TowTrain::CloseWindow() {
  show(Window_panel, false);
  eng::pause_requests().release(this);
}

std::optional<eng::Vec2> TowTrain::placeAhead() const {
  const Train_controller* t = Train ? Train.get() : Train_controller::Instance;
  if (!t) return std::nullopt;
  // For a double locomotive the distance is measured from the second body, the same one the tow is
  // later coupled to.
  const eng::Rigidbody2D* rb = t->isDubleTrain && t->Train_rb2 ? t->Train_rb2.get() : t->Train_rb.get();
  const float x = rb ? rb->position().x : t->game_object().position().x;
  std::optional<eng::Vec2> p;
  // The first source present decides alone: if the hook is set and finds nothing, neither the test
  // line nor the generator is asked.
  if (flatAhead) p = flatAhead(x + minDistToTrain);
  else if (const Test_line* line = Test_line::Instance) p = line->getPositionFlat(x + minDistToTrain);
  else if (const Random_location_generator* g = Random_location_generator::Instance)
    p = g->getPositionFlat(x + minDistToTrain);
  // (0, 0) is the old "nothing found" answer: no place either.
  if (p && p->x == 0 && p->y == 0) p.reset();
  return p;
}

// Gate shared by both ways of paying; it must pass before an ad is shown or gold is asked for.
bool TowTrain::callChecks() {
  if (TowTrainController) {
    eng::log_info("Эвакуатор уже вызван");
    return false;
  }
  // The window closes even when one of the later checks refuses the call.
  CloseWindow();
  if (!Train) Train = Train_controller::Instance;
  Train_controller* t = Train.get();
  if (!t) return false;
  // An autopiloted train is already being driven to a stop of its own, which a tow call would
  // override.
  if (t->autoPilot) {
    eng::log_info("Эвакуатор не вызван, поезд на автопилоте");
    return false;
  }
  // A tow needs flat track ahead to appear on: with none, nothing is paid or shown.
  if (!placeAhead()) {
    eng::log_warning("Эвакуатор не вызван: впереди нет ровного пути");
    return false;
  }
  return true;
}

void TowTrain::CallTowTrainAds() {
  if (!callChecks()) return;
  AppLovinBase* ads = AppLovinBase::Instance;
  if (!ads) {
    eng::log_warning("Эвакуатор не вызван: нет рекламы");
    return;
  }
  eng::Handle<TowTrain> self(this);
  // The tow is called only from the reward callback, which may come after this object has been
  // destroyed.
  ads->ShowRewardAd(*this, [self] {
    if (TowTrain* t = self.get()) t->CallTowNow();
  }, "call_tow");
}

void TowTrain::CallTowTrainGold() {
  if (!callChecks()) return;
  Data_manager* d = dm();
  if (d && d->Player.getGold(float(GoldCount), false)) CallTowNow();
  else eng::log_info("Недостаточно денег");
}

void TowTrain::reportCall() {
  const Train_controller* t = Train.get();
  if (!t) return;
  // Percent of the tank, with 0 for a tank of no volume instead of a division by zero: 30 of 120
  // gives 25.
  auto share = [](float current, float volume) { return volume > 0 ? current / volume * 100.0f : 0.0f; };
  eng::Json params = eng::Json::object();
  params["engine"] = std::clamp(t->engine.heals, 0.0f, 100.0f);
  params["water"] = share(t->water.currentWater, t->water.volume);
  params["sand"] = share(t->sand.currentSand, t->sand.volume);
  params["fuel"] = share(t->fuel.currentFuel, t->fuel.volume);
  params["filter"] = t->filter.Heals;
  params["wheels"] = t->wheels.getHeals();
  eng::analytics().report_event("Call_tow", params);
}

void TowTrain::CallTowNow() {
  if (!Train) Train = Train_controller::Instance;
  Train_controller* t = Train.get();
  // Checked again because an ad takes time and a tow may have arrived meanwhile.
  if (!t || TowTrainController) return;
  // 1
  eng::pause_requests().release(this);
  show(Connectiong_panel, true);
  isConnecting = true;
  if (UI_train_controller* ui = UI_Train_Controller.get()) ui->hidePanels();
  // 2
  if (Busters* b = BusterSrc.get()) {
    b->OffBuster();
    b->disableButton();
  }
  // 3
  reportCall();
  // 4
  t->Break(1, true);
  t->setTargetSpeed(0);
  t->sand.setPressure(0, false);
  t->water.setPressure(0, false);
  // 5
  target = t->isDubleTrain && t->Train_rb2 ? t->Train_rb2 : t->Train_rb;
  // Takes the controls from the player during the approach; callChecks also refuses further calls
  // while it is on.
  t->autoPilot = true;
  // 6
  const eng::Vec2 at = target ? target->position() : eng::Vec2{0, 0};
  // Sets the stopping point 100 units past the body, so a body at 350 aims for 450. No callback is
  // given here: the next stage hangs on StopToCallBack below.
  t->StopInPosition(at.x + 100, at.y, 0, nullptr, false);
  eng::Handle<TowTrain> self(this);
  t->StopToCallBack([self] {
    if (TowTrain* s = self.get()) s->arrive();
  });
}

// Finds the track height under x by a ray from 200 above the towed body, which reaches 800 below
// it. Without a hit the test line's height is used, and failing that the body's own height.
eng::Vec2 TowTrain::surfaceAt(float x) const {
  const eng::Vec2 from{x, (target ? target->position().y : 0) + 200};
  // The mask has only the ground layer's bit set, so trains and triggers on other layers are not
  // hit.
  const eng::RaycastHit2D hit = eng::physics2d().raycast(from, {0, -1}, 1000, 1u << kLayerGround);
  if (hit) return hit.point;
  if (const Test_line* line = Test_line::Instance) return {x, line->heightAt(x)};
  return {x, from.y - 200};
}

// Runs once the train stands. The train's body is made static so that it stays put while the tow
// drives up, and couple makes it dynamic again.
void TowTrain::arrive() {
  Train_controller* t = Train.get();
  Data_manager* d = dm();
  if (!t || !d) return;
  // 7.1
  if (eng::Rigidbody2D* rb = t->Train_rb.get()) rb->set_body_type(eng::RigidbodyType2D::Static);
  t->addVelocity = {0, 0, 0};
  // 7.2: a flat place beyond the train, else the track surface that far ahead.
  const float ahead = (target ? target->position().x : t->game_object().position().x) + minDistToTrain;
  // Searched afresh, since the train has rolled on since callChecks looked.
  std::optional<eng::Vec2> p = placeAhead();
  const eng::Vec2 at = p ? *p : surfaceAt(ahead);
  if (!p) eng::log_warning("Эвакуатор: ровного пути впереди нет, ставим на путь в {}", ahead);
  Train_data_sm* base = d->GetTrain(towRecord);
  // Record -1 is the fallback when the tow's own record is missing.
  if (!base) base = d->GetTrain(-1);
  Train_controller* tow = nullptr;
  if (base) {
    // A copy, so the tow's layout and colour do not end up in the stored record.
    Train_data_sm record = *base;
    record.trainTemplate.path = towLayout;
    record.ColorBody = record.ColorBodyStandart = {0.96f, 0.58f, 0.16f, 1};  // rescue orange
    tow = build_locomotive(record, at);
  }
  // Undoes what the call changed: body type, autopilot, panels and booster button. Otherwise the
  // player would be left with a frozen train and no controls.
  if (!tow) {
    eng::log_error("Эвакуатор: шаблон {} не построен", towLayout);
    if (eng::Rigidbody2D* rb = t->Train_rb.get()) rb->set_body_type(eng::RigidbodyType2D::Dynamic);
    t->autoPilot = false;
    show(Connectiong_panel, false);
    isConnecting = false;
    if (UI_train_controller* ui = UI_Train_Controller.get()) ui->showPanels();
    if (Busters* b = BusterSrc.get()) b->enableButton();
    return;
  }
  const eng::Vec3 o = tow->offsetMenuSpawn;
  tow->game_object().set_position(tow->game_object().position() + o);
  // 7.3
  tow->isTow = true;
  // isTow is raised before Init, so Init already sees a tow.
  tow->Init(nullptr, nullptr, -112);
  // 7.4
  if (!t->Light.empty() && t->Light.front()) tow->setLight(t->Light.front()->active_self());
  // 7.5
  isTowing = true;
  // From here on OpenWindow ends the towing and callChecks refuses another call.
  TowTrainController = tow;
  if (Train_manager* m = Train_Manager.get()) m->TowTrain = tow;
  if (tow->Train_rb) t->RightCam(&tow->Train_rb->game_object(), true);
  // 7.6
  tow->autoPilot = true;
  // The cab panel now drives the tow; DisconectAndAway switches it back to the player's train.
  if (UI_train_controller* ui = UI_Train_Controller.get()) ui->Init(Train_cab::of(*tow));
  // 7.7
  eng::Handle<TowTrain> self(this);
  // The tow heads for the train's right connector, and coupling starts when it arrives.
  tow->goToPosition(t->Connector_right.get(), [self] {
    if (TowTrain* s = self.get()) s->couple();
  });
}

void TowTrain::couple() {
  Train_controller* t = Train.get();
  Train_controller* tow = TowTrainController.get();
  if (!t || !tow) return;
  // 8.1
  if (eng::Rigidbody2D* rb = t->Train_rb.get()) rb->set_body_type(eng::RigidbodyType2D::Dynamic);
  if (t->isDubleTrain)
    if (eng::Rigidbody2D* rb = t->Train_rb2.get()) rb->set_body_type(eng::RigidbodyType2D::Dynamic);
  if (UI_train_controller* ui = UI_Train_Controller.get()) ui->showPanels();
  // 8.2
  if (soundFollow) soundFollow(*tow);
  // 8.3
  if (eng::Rigidbody2D* body = target.get(); body && tow->Train_rb) {
    eng::SpringJointDef2D sd;
    sd.connected_body = tow->Train_rb;
    // Almost no rest length, so the connectors are held together. Both auto settings are off, or
    // the joint would work out its distance and connected anchor from the current positions
    // instead of these values.
    sd.distance = 0.001f;
    sd.auto_configure_distance = false;
    sd.auto_configure_connected_anchor = false;
    sd.frequency = 25;
    // The anchors are the connectors' positions relative to their parents, so they fit only if
    // each connector sits directly under its body's object.
    sd.anchor = local_xy(t->Connector_right);
    sd.connected_anchor = local_xy(tow->Connector_left);
    // The stored spring is also the mark of a coupled tow, which DisconectAndAway tests first.
    spring = body->game_object().add_component<eng::SpringJoint2D>(sd);
  }
  // 8.4
  tow->autoPilot = false;
  if (tow->Train_rb) t->RightCam(&tow->Train_rb->game_object(), true);
  // 8.5
  t->AutoNeutral();
  t->sand.setPressure(0, false);
  t->water.setPressure(0, false);
  // 8.6
  if (TutorialController* tc = tutorialController ? tutorialController.get() : TutorialController::Instance)
    tc->SlideShow(TutorialSlideId);
  // 8.7
  show(Connectiong_panel, false);
  isConnecting = false;
  eng::log_info("Эвакуатор прицеплен");
}

// Ends the towing at the player's wish. The tow brakes under autopilot, and uncoupling waits until
// the player's train stands, so the two do not part while moving.
void TowTrain::endTowing() {
  Train_controller* t = Train.get();
  if (!t) return;
  t->Neutral();
  if (Train_controller* tow = TowTrainController.get()) {
    tow->Break(1, true);
    tow->autoPilot = true;
  }
  eng::Handle<TowTrain> self(this);
  t->StopToCallBack([self] {
    TowTrain* s = self.get();
    if (!s) return;
    s->DisconectAndAway(true);
    if (Busters* b = s->BusterSrc.get()) b->enableButton();
  });
}

// With neutral set the train is not braked here, because endTowing has already brought it to a
// stand; otherwise it may still be rolling and is braked after the tow lets go.
void TowTrain::DisconectAndAway(bool neutral) {
  // 1
  eng::SpringJoint2D* sp = spring.get();
  // Without a spring there is nothing to uncouple, so a second call does nothing.
  if (!sp) return;
  Train_controller* t = Train.get();
  Train_controller* tow = TowTrainController.get();
  // 2
  sp->set_enabled(false);
  // Disabled first, so the pull ends at once whenever the destruction takes effect.
  eng::world().destroy(sp);
  spring = nullptr;
  if (Train_manager* m = Train_Manager.get()) m->TowTrain = nullptr;
  // 3
  if (tow) {
    tow->autoPilot = true;
    // Raised limits let the tow pull clear of the train quickly at full target speed.
    tow->engine.MaxSpeed = 2000;
    tow->engine.AccelerateForce = 10;
    tow->setTargetSpeed(1);
    eng::Handle<Train_controller> away(tow);
    // TowTrainController is not cleared here: it empties when the tow's object is destroyed, and
    // until then callChecks refuses a new tow.
    tow->goAway([away] {
      if (Train_controller* g = away.get()) eng::world().destroy(&g->game_object());
    });
  }
  eng::log_info("Эвакуатор отцеплен");
  if (!t) return;
  // 4
  if (UI_train_controller* ui = UI_Train_Controller.get()) ui->Init(Train_cab::of(*t));
  if (soundFollow) soundFollow(*t);
  t->RightCam(nullptr, true);
  // 5
  t->addVelocity = {0, 0, 0};
  if (!neutral) t->AutoBreak(1, true);
  // 6
  const eng::Vec2 at = target ? target->position() : eng::Vec2{0, 0};
  // Same stop as in CallTowNow; control returns to the player only in the callback, once the train
  // stands.
  t->StopInPosition(at.x + 100, at.y, 0, nullptr, false);
  eng::Handle<TowTrain> self(this);
  t->StopToCallBack([self] {
    TowTrain* s = self.get();
    if (!s) return;
    // 7
    if (Busters* b = s->BusterSrc.get()) b->enableButton();
    if (Train_controller* p = s->Train.get()) {
      p->addVelocity = {0, 0, 0};
      p->autoPilot = false;
      // Braking friction keeps the train in place after the autopilot lets go.
      p->wheels.setFriction(p->wheels.FrictionBreak, 1);
    }
    // Cleared last, so the tow window can open again only after the train has stopped.
    s->ButtonDeactive = false;
    s->isTowing = false;
    eng::log_info("Эвакуатор уехал, поезд стоит");
  });
}

// ---- Tow_notify ----

void Tow_notify::start() {
  const eng::Vec3 s = game_object().local_scale();
  origScale = {s.x, s.y};
  if (TD_cheker* keeper = TD_cheker::Instance) {
    // Captures a handle, not this, as loading may finish after the object is destroyed.
    keeper->whenLoaded([h = eng::Handle<Tow_notify>(this)](Data_manager& d) {
      if (Tow_notify* n = h.get()) n->startPolling(d);
    });
  } else if (Data_manager::Instance) {
    startPolling(*Data_manager::Instance);
  }
}

void Tow_notify::startPolling(Data_manager& dm) {
  // Keeps a second call from starting another polling loop beside the first.
  if (started_) return;
  started_ = true;
  data = &dm;
  start_routine(Poll());
}

eng::Routine Tow_notify::Poll() {
  for (;;) {
    // Real time, so the check keeps running while the game is paused.
    co_await eng::wait_real_seconds(0.1f);
    const Train_controller* t = Train_controller::Instance;
    // Fires only for a dead engine not under autopilot, with no animation running, and at most
    // AllCount times: with AllCount 3 the fourth chance is skipped.
    if (!t || anim || t->engine.heals > 0 || t->autoPilot || allCountInt >= AllCount) continue;
    allCountInt += 1;
    anim = true;
    if (animationSec) animationSec->kill();
    auto seq = std::static_pointer_cast<eng::Sequence>(eng::tween::sequence());
    // Count punches run one after another, following a random delay drawn from TimeBetweenNotify.
    for (int i = 0; i < Count; ++i)
      seq->append(eng::tween::punch_scale(&game_object(), {Scale.x, Scale.y, 0}, ScaleTime, 0, 1));
    seq->set_delay(eng::Random::Range(TimeBetweenNotify.x, TimeBetweenNotify.y));
    eng::Handle<Tow_notify> self(this);
    seq->set_on_complete([self] {
      // Clearing anim lets the next poll start another round if the engine is still dead.
      if (Tow_notify* n = self.get()) n->anim = false;
    });
    animationSec = seq;
  }
}

}  // namespace rh
