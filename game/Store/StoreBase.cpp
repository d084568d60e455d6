/*
 * Runs the garage store: a tile's handler shows a rewarded advert or takes gold, changes the
 * player data and saves it. Tile rewards go through rewarded(), which applies the reward first,
 * then saves and redraws; gold purchases go through payGold(). The offer cards, the badges and the
 * owned gates read the same player data to decide what to show. Offers and both badges receive
 * that data from TD_cheker once it is loaded and keep the pointer, while the other classes look up
 * Data_manager::Instance at each use and test it for null.
 */
#include "game/Store/StoreBase.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/localization/localization.h"
#include "engine/platform/device_info.h"
#include "engine/tween/tween.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Utils.h"
#include "game/inter_scene/TD_cheker.h"
#include "game/menu/Garage_ads.h"
#include "game/menu/Garage_ui.h"
#include "game/menu/Menu.h"

namespace rh {

// ---- StoreBase ----

void StoreBase::Open() {
  // The window must be shown before refresh(), which skips the tiles while the window is hidden.
  garage::show(window, true);
  setPanel(OpenTab);
  refresh();
}

void StoreBase::Close() { garage::show(window, false); }

bool StoreBase::isShown() const { return garage::shown(window); }

void StoreBase::refresh() {
  if (Menu::Instance) Menu::Instance->UpdateMoney();
  if (redrawTiles && isShown()) redrawTiles();
}

// Common path of the advert tiles. The reward changes the player data inside the advert's
// callback, and only then is the data saved, so a reward function need not save for itself. The
// data manager is looked up in the callback, not when the advert is requested, and without it
// nothing is granted.
void StoreBase::rewarded(const std::string& placement, std::function<void(Data_manager&)> reward) {
  garage_ads::show_reward(*this, [this, reward = std::move(reward)] {
    Data_manager* dm = Data_manager::Instance;
    if (!dm) return;
    reward(*dm);
    dm->SaveJson(true);
    // The store may have been closed while the advert ran, so the tab is laid out again only if
    // the window still shows. refresh() runs either way, because the money display is outside that
    // condition.
    if (isShown()) setPanel(currentTab);
    refresh();
  }, placement);
}

void StoreBase::onAdsSilver(int count) {
  rewarded("store_ads_silver", [count](Data_manager& dm) {
    dm.Player.addReward(float(count), 0, 0);
    // Clearing this flag also puts out the round mark of NotifyFree, whose poll reads it every 0.1
    // seconds.
    dm.Player.AvaibleFreeStore = false;
    dm.Player.FreeStoreAdsUsed = true;
  });
}

void StoreBase::onAdsGold(int count) {
  rewarded("store_ads_gold", [count](Data_manager& dm) {
    dm.Player.addReward(0, float(count), 0);
    dm.Player.AvaibleFreeStore = false;
    dm.Player.FreeStoreAdsUsed = true;
  });
}

void StoreBase::onAdsBlueprint(int count) {
  rewarded("store_ads_blueprint", [count](Data_manager& dm) {
    dm.Player.addReward(0, 0, count);
    dm.Player.AvaibleFreeStore = false;
  });
}

void StoreBase::onAdsEngineBonus(int count) {
  rewarded("store_ads_engine_bonus", [count](Data_manager& dm) { dm.Player.EngineBusterCount += count; });
}
void StoreBase::onAdsWaterBonus(int count) {
  rewarded("store_ads_water_bonus", [count](Data_manager& dm) { dm.Player.WaterBusterCount += count; });
}
void StoreBase::onAdsSandBonus(int count) {
  rewarded("store_ads_sand_bonus", [count](Data_manager& dm) { dm.Player.SandBusterCount += count; });
}

void StoreBase::onAdsCrew(int id) {
  rewarded("freestore_crew", [id](Data_manager& dm) {
    // The test for a negative id comes before the cast to size_t, which would turn -1 into a huge
    // index.
    if (id < 0 || size_t(id) >= dm.Crew.Driver.Skins.size()) eng::log_warning("Store: Скин машиниста отсутствует в данных {}", id);
    if (id < 0 || size_t(id) >= dm.Crew.Mechanic.Skins.size()) eng::log_warning("Store: Скин механика отсутствует в данных {}", id);
    dm.Crew.Open(id);
    eng::log_info("Купили скин команды {}", id);
  });
}

void StoreBase::onAdsTrain(int id) {
  rewarded("freestore_train", [this, id](Data_manager& dm) {
    dm.openTrain(id);
    eng::log_info("Купили поезд {}", id);
    // Listeners run after the locomotive is opened but before rewarded() saves the data and
    // redraws the tiles.
    onTrainOpen.raise(std::to_string(id));
    onTrainOpenWithoutName.raise();
  });
}

// Does not use rewarded(): the horn is saved and announced through onOpenGudok, with no tab or
// money redraw here.
void StoreBase::OpenGudok() {
  garage_ads::show_reward(*this, [this] {
    Data_manager* dm = Data_manager::Instance;
    if (!dm) return;
    dm->Player.AvaibleGudok = true;
    dm->SaveJson(true);
    onOpenGudok.raise();
  }, "open_gudok");
}

// `count` refers to the booster's own field in the player data, so raising it here is what the
// save writes. If getGold() refuses the cost, the method leaves before anything is added or saved.
void StoreBase::payGold(int cost, int32_t& count) {
  Data_manager* dm = Data_manager::Instance;
  if (!dm || !dm->Player.getGold(float(cost), false)) return;
  count += 1;
  dm->SaveJson(true);
  if (Menu::Instance) Menu::Instance->UpdateMoney();
}

void StoreBase::PayOnGoldEngineBonus(int cost) {
  if (Data_manager* dm = Data_manager::Instance) payGold(cost, dm->Player.EngineBusterCount);
}
void StoreBase::PayOnGoldWaterBonus(int cost) {
  if (Data_manager* dm = Data_manager::Instance) payGold(cost, dm->Player.WaterBusterCount);
}
void StoreBase::PayOnGoldSandBonus(int cost) {
  if (Data_manager* dm = Data_manager::Instance) payGold(cost, dm->Player.SandBusterCount);
}

void StoreBase::HideAllPanels() {
  for (tab& t : tabs) {
    // Panels are hidden by zero scale and not switched off, so their objects stay active. The
    // buttons go back to their unselected look in the same pass.
    if (eng::GameObject* p = t.Panel.get()) p->set_local_scale({0, 0, 0});
    garage::show(t.NormalButton, true);
    garage::show(t.SelectedButton, false);
  }
}

void StoreBase::showAllPanels() {
  for (tab& t : tabs) {
    if (eng::GameObject* p = t.Panel.get()) p->set_local_scale({1, 1, 1});
    garage::show(t.NormalButton, true);
    garage::show(t.SelectedButton, false);
  }
}

void StoreBase::setPanel(int t) {
  // The tab is remembered before the range check. An index outside `tabs` therefore leaves every
  // panel hidden, and rewarded() will ask for that same index again.
  currentTab = t;
  HideAllPanels();
  if (t < 0 || size_t(t) >= tabs.size()) return;
  tab& chosen = tabs[size_t(t)];
  if (eng::GameObject* p = chosen.Panel.get()) p->set_local_scale({1, 1, 1});
  garage::show(chosen.NormalButton, false);
  garage::show(chosen.SelectedButton, true);
}

// ---- Offer_blueprint ----

void Offer_blueprint::redraw() {
  if (!offer_object) return;
  Data_manager* dm = Data_manager::Instance;
  // The card needs a ready advert and a counter that has reached CountRace. getBlueprint() sets
  // the counter to 0, so with CountRace 2 the card stays away until the counter is back at 2.
  garage::show(offer_object, dm && garage_ads::reward_ready() && dm->Player.Offer_blueprint >= CountRace);
}

void Offer_blueprint::getBlueprint() {
  garage_ads::show_reward(*this, [this] {
    Data_manager* dm = Data_manager::Instance;
    if (!dm) {
      eng::log_error("Упс..Какая то ошибка в сохранении награды");
      return;
    }
    dm->Player.Offer_blueprint = 0;
    dm->Player.addReward(0, 0, CountBlueprint);
    dm->SaveJson(true);
    garage::show(offer_object, false);
  }, "blueprint_offer");
}

// ---- Gudok_check ----

void Gudok_check::awake() {
  if (WhileRun) start_routine(Poll());
}

eng::Routine Gudok_check::Poll() {
  while (true) {
    redraw();
    co_await eng::wait_real_seconds(1.0f);
  }
}

void Gudok_check::redraw() {
  Data_manager* dm = Data_manager::Instance;
  if (!dm) return;
  const bool owned = dm->Player.AvaibleGudok;
  bool show;
  // With `invert` the object stands for a horn still to be had: it shows while the horn is not
  // owned and, unless onlyDataCheck is set, only while an advert is ready. Without `invert` it
  // shows once the horn is owned.
  if (invert && !onlyDataCheck) show = !owned && garage_ads::reward_ready();
  else if (invert) show = !owned;
  else show = owned;
  if (show) enableObject();
  else disableObject(false);
}

void Gudok_check::enableObject() {
  Utils::setInteractable(button.get(), true, true);
  garage::show(offer_object, true);
  // With oneCheck the first showing ends Poll(), so the object is not checked every second any
  // more.
  if (oneCheck) stop_all_routines();
}

void Gudok_check::disableObject(bool immortal) {
  Utils::setInteractable(button.get(), false, false);
  if (eng::Button* b = button.get()) b->set_enabled(false);
  garage::show(offer_object, false);
  if (immortal) set_enabled(false);
  stop_all_routines();
}

// ---- Offers ----

bool Offers::ruRule() {
  const std::string sys = eng::device::system_language();
  return (sys == "Russian" || sys == "Belarusian") && eng::localization().current_language_code() == "ru";
}

void Offers::awake() {
  if (TD_cheker* tD = TD_cheker::Instance) loaded_ = tD->whenLoaded([this](Data_manager& dm) {
    data = &dm;
    redraw();
  });
}

// Does nothing until the data has arrived; the callback set in awake() makes the first draw.
void Offers::on_enable() { redraw(); }

void Offers::hideAllOffers() {
  for (offer& o : offers_list)
    if (eng::GameObject* obj = o.Object.get()) obj->set_local_scale({0, 0, 0});
}

// Picks at most one card at random, weighted by percent_show, among locomotives not owned yet.
// Each call draws afresh, so the card can change whenever the object is enabled.
void Offers::redraw() {
  if (!data) return;
  if (Offer_blueprint* b = blueprint.get()) b->redraw();
  if (Gudok_check* g = Gudok.get()) g->redraw();
  // An id outside the locomotive list counts as owned, so a card with a wrong id is never offered.
  auto owned = [&](int32_t id) { return id < 0 || size_t(id) >= data->Trains.size() || data->Trains[size_t(id)].isOpen; };
  float total = 0;
  for (offer& o : offers_list) {
    if (eng::GameObject* obj = o.Object.get()) {
      // Every card is first hidden and taken out of the layout group. This comes before the early
      // returns below, so no earlier card remains when none is to be shown.
      obj->set_local_scale({0, 0, 0});
      obj->set_parent(&game_object(), false);
    }
    if (!owned(o.id_Train) && o.percent_show > 0) total += o.percent_show;
  }
  // No locomotive card appears under the "ru" rule, nor, with ifGudokOpen set, while the horn is
  // not yet owned.
  if (ruRule() || (ifGudokOpen && !data->Player.AvaibleGudok)) return;
  if (!(total > 0)) return;
  // Cards of weight 0 or less are never walked, so they never show, whatever the draw.
  const float r = eng::random().range(0.0f, total);
  float sum = 0;
  for (offer& o : offers_list) {
    if (owned(o.id_Train) || !(o.percent_show > 0)) continue;
    // Walks the same cards in the same order as the total, so the sum ends at the total and some
    // card is reached. With weights 1 and 3 the total is 4: a draw of 0.6 takes the first card, a
    // draw of 2.5 passes 1 and takes the second at 4.
    sum += o.percent_show;
    if (r <= sum) {
      if (eng::GameObject* obj = o.Object.get()) {
        obj->set_local_scale({1, 1, 1});
        if (eng::GameObject* lg = LayoutGroup.get()) obj->set_parent(lg, false);
      }
      return;
    }
  }
}

// ---- badges ----

eng::Routine badge_pulse_routine(eng::GameObject* obj, Badge_pulse* p) {
  co_await eng::wait_real_seconds(eng::random().range(p->TimeBetweenNotify.x, p->TimeBetweenNotify.y));
  for (int i = 0; i < p->Count; ++i) {
    eng::tween::punch_scale(obj, {p->Scale.x, p->Scale.y, 0}, p->ScaleTime, 0, 1.0f);
    co_await eng::wait_real_seconds(p->ScaleTime);
  }
  p->anim = false;
}

void NotifyFree::awake() {
  if (TD_cheker* tD = TD_cheker::Instance) loaded_ = tD->whenLoaded([this](Data_manager& dm) { Init(dm); });
}

void NotifyFree::Init(Data_manager& dm) {
  data = &dm;
  // The old loop is stopped first, so that two polls never count pulses side by side.
  if (poll_) stop_routine(poll_);
  poll_ = start_routine(Poll());
}

void NotifyFree::on_enable() {
  // The first enabling is left to Init(). Later ones restart the poll and set OffAmin, after which
  // the round mark still follows the data but no pulse starts.
  if (!enabledOnce_) {
    enabledOnce_ = true;
    return;
  }
  if (!data) return;
  if (poll_) stop_routine(poll_);
  poll_ = start_routine(Poll());
  OffAmin = true;
}

eng::Routine NotifyFree::Poll() {
  while (true) {
    if (data && data->Player.AvaibleFreeStore) {
      garage::show(RoundNotify, true);
      // `anim` keeps sequences from overlapping and allCountInt caps how many are started, two by
      // default.
      if (!pulse.anim && float(data->Player.safeSilver) < 0 && pulse.allCountInt < pulse.AllCount && !OffAmin) {
        ++pulse.allCountInt;
        pulse.anim = true;
        // Points the store at this badge's tab, so the next Open() lands there.
        if (StoreBase* s = Store.get()) s->OpenTab = OpenTab;
        start_routine(badge_pulse_routine(&game_object(), &pulse));
      }
    } else {
      garage::show(RoundNotify, false);
    }
    co_await eng::wait_real_seconds(0.1f);
  }
}

void NotifyPainter::awake() {
  if (TD_cheker* tD = TD_cheker::Instance) loaded_ = tD->whenLoaded([this](Data_manager& dm) { Init(dm); });
}

void NotifyPainter::Init(Data_manager& dm) {
  data = &dm;
  if (poll_) stop_routine(poll_);
  poll_ = start_routine(Poll());
}

void NotifyPainter::on_enable() {
  if (!data) return;
  if (poll_) stop_routine(poll_);
  poll_ = start_routine(Poll());
}

eng::Routine NotifyPainter::Poll() {
  while (true) {
    // The cap and the overlap guard work as in NotifyFree, but the pulse depends on
    // isPaintExecute() being false.
    if (data && !pulse.anim && !data->isPaintExecute() && pulse.allCountInt < pulse.AllCount) {
      ++pulse.allCountInt;
      pulse.anim = true;
      start_routine(badge_pulse_routine(&game_object(), &pulse));
    }
    co_await eng::wait_real_seconds(0.1f);
  }
}

// ---- CheckOwned ----

bool CheckOwned::owned() const {
  Data_manager* dm = Data_manager::Instance;
  if (!dm) return false;
  if (kind == Kind::crew) return dm->Crew.isOpenSkin(id);
  // An id without a locomotive counts as not owned, which leaves the tile enabled.
  const Train_data_sm* t = dm->GetTrain(id);
  return t && t->isOpen;
}

void CheckOwned::on_enable() {
  // A lock stops the check on enabling for both kinds, whereas redraw() honours it for crew tiles
  // only.
  if (isLock || !Data_manager::Instance) return;
  if (owned()) disableButton();
  else enableButton();
}

void CheckOwned::redraw() {
  if (!Data_manager::Instance || (kind == Kind::crew && isLock)) return;
  if (owned()) disableButton();
  else enableButton();
}

void CheckOwned::disableButton() {
  Utils::setInteractable(button.get(), false, false);
  garage::show(Object, false);
  isPayed = true;
}

void CheckOwned::enableButton() {
  Utils::setInteractable(button.get(), true, false);
  garage::show(Object, true);
  isPayed = false;
}

}  // namespace rh
