/*
 * Runs the garage menu: it switches the panels, shows the selected locomotive with its upgrades,
 * and prices and performs repairs. start() registers Init with TD_cheker, and Init stores the data
 * pointers that most other methods test before doing anything. The selection lives in
 * transferData->id_train, which calcSpecTrain, UpdataUpgrade and updateDataButton all read, so it
 * must be set before they are called. updateDataButton also fills the CostRepair fields that the
 * repair methods charge, and each repair calls it again to refresh prices and buttons.
 */
#include "game/menu/Menu.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/localization/localization.h"
#include "engine/platform/links.h"
#include "game/Data_manager/Data_manager.h"
#include "game/SliderAdd.h"
#include "game/Store/StoreBase.h"
#include "game/Utils.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/TD_cheker.h"
#include "game/inter_scene/TransferData.h"
#include "game/menu/Garage_ads.h"
#include "game/menu/Garage_parts.h"
#include "game/menu/Garage_ui.h"
#include "game/menu/Select_locomotive.h"
#include "game/menu/Train_color.h"
#include "game/menu/Upgrade_window.h"

namespace rh {

// Both pointers are null until the object starts or awakes and again after its destruction, so
// users have to test them.
Menu* Menu::Instance = nullptr;
BustersBank* BustersBank::Instance = nullptr;

// ---- item_detail_upgrade ----

void item_detail_upgrade::setData(int curLevel, int maxLevel, float price) {
  garage::set_text(Level, fmt::format("{}/{}", curLevel, maxLevel));
  garage::set_text(Price, garage::whole(price));
}

void item_detail_upgrade::setInteractable(bool on) {
  if (eng::Button* b = button.get()) b->set_interactable(on);
  garage::show(Button_off, !on);
}

// The mark and the flag change together because Click passes the flag to its listeners, which
// learn from it whether this upgrade is free.
void item_detail_upgrade::setFree(bool on) {
  garage::show(Button_free, on);
  freeAvaible = on;
}

void item_detail_upgrade::setVisible(bool on) { game_object().set_active(on); }

std::string item_detail_upgrade::getName() const {
  eng::Text* t = Name.get();
  return t ? t->text : std::string();
}

void item_detail_upgrade::Click() { onClick.raise(this, freeAvaible); }

// ---- Item_detail_garage ----

void Item_detail_garage::setData(float per, float price) {
  garage::set_text(Percent, fmt::format("{}%", garage::round_even(per)));
  // A NaN or infinite percentage counts as whole, and the clamp keeps values above 100 from
  // producing a negative price.
  const float share = std::isfinite(per) ? std::clamp(per, 0.0f, 100.0f) : 100.0f;
  // The missing share of the full price, rounded up: at 75 percent and a price of 250 this is
  // 62.5, so 63.
  double c = std::ceil((100.0 - double(share)) * double(price) / 100.0);
  cost = std::isfinite(c) && c > 0 ? float(c) : 0.0f;
  garage::set_text(Price, fmt::format("{:.0f}", double(cost)));
  // Tests the raw value, not the rounded text: 99.7 prints "100%" but can still be repaired. NaN
  // compares false and so counts as not broken.
  const bool broken = per < 100;
  garage::show(ButtonOn, broken);
  garage::show(ButtonOff, !broken);
  if (eng::Button* b = ButtonOnBtn.get()) b->set_interactable(broken);
  if (eng::Image* p = ColorPanel.get()) p->color = eng::Color::lerp(BrokenColor, NormalColor, share / 100.0f);
}

// ---- BustersBank ----

void BustersBank::reDrawBonuses() {
  // on_enable can run before Init has supplied the data; there is nothing to draw then.
  if (!data) return;
  garage::set_text(WaterBonus, std::to_string(data->Player.WaterBusterCount));
  garage::set_text(SandBonus, std::to_string(data->Player.SandBusterCount));
  garage::set_text(EngineBonus, std::to_string(data->Player.EngineBusterCount));
}

void BustersBank::Init(Data_manager& dm) {
  data = &dm;
  reDrawBonuses();
}

void BustersBank::awake() {
  Instance = this;
  if (TD_cheker* tD = TD_cheker::Instance) loaded_ = tD->whenLoaded([this](Data_manager& dm) { Init(dm); });
}

void BustersBank::on_enable() { reDrawBonuses(); }

void BustersBank::on_destroy() {
  // Another bank may have taken over Instance in its awake; only the current owner clears it.
  if (Instance == this) Instance = nullptr;
}

// ---- Menu ----

void Menu::start() {
  if (eng::App* app = eng::App::current()) {
    app->set_vsync(false);
    app->set_target_frame_rate(90);
  }
  // An absent key reads as 0, so the tutorial counts as pending until a nonzero value is stored.
  isTutorial = eng::prefs().get_int("tutorial_done", 0) == 0;
  Instance = this;
  transferData_cheker = TD_cheker::Instance ? TD_cheker::Instance : world().find_object_of_type<TD_cheker>();
  if (transferData_cheker) loaded_ = transferData_cheker->whenLoaded([this](Data_manager& dm) { Init(dm); });
}

void Menu::on_destroy() {
  if (Instance == this) Instance = nullptr;
}

// Both pointers are set before the first redraw, since UpdateMoney and UpdataUpgrade return at
// once without them. The panel is chosen only after that, and the upgrade window is initialised
// last, when the menu is ready to be passed to it.
void Menu::Init(Data_manager& dm) {
  data = &dm;
  transferData = TransferData::Instance;
  bank_ = dm.onBankUpdate.connect([this] { UpdateMoney(); });
  // Texts made from records (names, level lines) are drawn again in the new language.
  language_ = eng::localization().language_changed.connect([this] {
    calcSpecTrain(Last_controller.get());
    UpdataUpgrade(false);
  });
  UpdateMoney();
  // true discards the remembered free upgrade of this locomotive, so a new one is drawn.
  UpdataUpgrade(true);
  if (!Select_Locomotive) eng::log_warning("Не найден скрипт выбора локомотива");
  if (transferData) {
    // An activeMenu of 1 opens the workshop, any other value the garage; without TransferData the
    // panels stay as the scene set them.
    if (transferData->activeMenu == 1) goWorkshop();
    else goGarage();
  }
  if (Upgrade_window* u = upgrade_window_src.get()) u->Init(*this);
}

// Silver and gold are truncated, so 99.9 shows as 99. Each balance goes to a list of texts, as
// several panels may show it, and the bonus counts are redrawn along with them.
void Menu::UpdateMoney() {
  if (!data) return;
  const std::string silver = garage::whole(data->Player.safeSilver);
  const std::string gold = garage::whole(data->Player.safeGold);
  const std::string blueprints = std::to_string(int32_t(data->Player.safeBlueprint));
  for (auto& t : Soft) garage::set_text(t, silver);
  for (auto& t : Hard) garage::set_text(t, gold);
  for (auto& t : Blueprint) garage::set_text(t, blueprints);
  if (BustersBank::Instance) BustersBank::Instance->reDrawBonuses();
}

// selectLastTrain comes first because it may replace id_train, which calcSpecTrain then reads.
void Menu::goGarage() {
  selectLastTrain();
  calcSpecTrain(Last_controller.get());
  garage::show(workshop, false);
  garage::show(Garage, true);
  if (Train_color* c = train_Color.get()) c->PaintWindow(false);
  garage::show(PerfomanceTrainPanel, true);
  if (StoreBase* s = Store.get()) s->Close();
  UpdateMoney();
}

// Unlike goGarage, this keeps a locomotive that is not open selected; UpdataUpgrade hides its
// upgrade rows. UpdateMoney is called separately because updateDataButton returns early when there
// is no record.
void Menu::goWorkshop() {
  garage::show(workshop, true);
  garage::show(Garage, false);
  if (Train_color* c = train_Color.get()) c->PaintWindow(false);
  garage::show(PerfomanceTrainPanel, true);
  if (StoreBase* s = Store.get()) s->Close();
  updateDataButton();
  UpdataUpgrade(false);
  UpdateMoney();
}

// Moves the selection to an open locomotive first, if there is one, so that painting does not
// start on a closed one.
void Menu::goPaintColor() {
  selectLastTrain();
  garage::show(workshop, false);
  garage::show(Garage, false);
  if (Train_color* c = train_Color.get()) c->PaintWindow(true);
  garage::show(PerfomanceTrainPanel, false);
  if (StoreBase* s = Store.get()) s->Close();
}

void Menu::goStore() {
  garage::show(workshop, false);
  garage::show(Garage, false);
  if (Train_color* c = train_Color.get()) c->PaintWindow(false);
  if (StoreBase* s = Store.get()) s->Open();
}

void Menu::goSettings() {
  garage::show(workshop, false);
  garage::show(Garage, false);
  garage::show(paintColor, false);
  if (StoreBase* s = Store.get()) s->Close();
}

// Carries the choice over to the Map scene. Choosing a locomotive other than the saved one clears
// train_save, so the saved part state is not applied to the wrong locomotive. Without TransferData
// the scene still loads, but the choice is not passed on.
void Menu::goMap() {
  if (TransferData* td = TransferData::Instance) {
    if (Select_locomotive* sel = Select_Locomotive.get()) td->id_train = sel->getIdTrainSelected();
    td->isDefault = false;
    if (td->id_train != td->saved_id_train) td->train_save = false;
  } else {
    eng::log_warning("Menu settings не найдено. Поезд не сохранен");
  }
  Scene_manager::load_scene("Map", false, false);
}

// Keeps an open selection; otherwise takes the last open record in list order. With 0, 1 and 3
// open and 4 selected, 3 is chosen. If none is open, the selection stays as it was.
void Menu::selectLastTrain() {
  if (!data || !transferData) return;
  Train_data_sm* t = data->GetTrain(transferData->id_train);
  if (t && t->isOpen) return;
  eng::log_info("Данный поезд пока не доступен");
  int32_t last = -1;
  for (const Train_data_sm& r : data->Trains)
    if (r.isOpen) last = r.id_data;
  if (last < 0) return;
  transferData->id_train = last;
  if (Select_locomotive* sel = Select_Locomotive.get()) sel->selectTrainId(last, true);
}

void Menu::OpenPrivacy() { eng::open_link(PrivacyURL); }
void Menu::OpenRules() { eng::open_link(RulesURL); }

// The image is looked up after the wait, not before, because it may have gone in the meantime.
eng::Routine Menu::ShowX2Later() {
  co_await eng::wait_real_seconds(1.2f);
  if (eng::Image* x = x2Train.get()) x->game_object().set_active(true);
}

// The controller is remembered even when the data is not ready, so that goGarage and the language
// change can redraw with it later. The texts come from the record of id_train, not from the
// controller, which may be null.
void Menu::calcSpecTrain(Train_controller* controller) {
  Last_controller = controller;
  if (!data || !transferData) return;
  Train_data_sm* t = data->GetTrain(transferData->id_train);
  if (!t) return;
  garage::set_text(nameTrain, t->getName());
  if (eng::Text* lt = level_text.get()) {
    lt->text = t->getLevelText();
    lt->color = t->level_text_color;
  }
  if (eng::Image* i = iconTrain.get()) i->sprite = t->icon.path;
  // Without this stop, a routine still waiting for the previous locomotive would show the x2 icon
  // on the new one.
  if (x2TrainCorutine) stop_routine(x2TrainCorutine);
  x2TrainCorutine = {};
  if (eng::Image* x = x2Train.get()) x->game_object().set_active(false);
  if (controller && controller->isDubleTrain && controller->isShowX2Icon && is_active_and_enabled())
    x2TrainCorutine = start_routine(ShowX2Later());
  // The order is a contract with the scene: infos[0] shows the engine and infos[5] the wheels.
  const Detail_type order[6] = {Detail_type::engine, Detail_type::fuel, Detail_type::water,
                                Detail_type::sand,   Detail_type::filter, Detail_type::wheels};
  for (size_t i = 0; i < 6; ++i)
    if (SliderAdd* s = infos[i].get()) s->setDataRaw(t->getSliderValue(order[i], 0), t->getSliderValue(order[i], -1));
}

void Menu::UpdataUpgrade(bool SelectFreeButton) {
  if (!data || !transferData) return;
  // One entry per locomotive id: 0 means no free upgrade drawn yet, and k means row k-1 of the
  // upgradable rows.
  if (free_buttons.empty()) free_buttons.assign(data->Trains.size() + 1, 0);
  const int32_t id = transferData->id_train;
  const bool idOk = id >= 0 && size_t(id) < free_buttons.size();
  if (SelectFreeButton && idOk) free_buttons[size_t(id)] = 0;
  Train_data_sm* t = data->GetTrain(id);
  if (!t) return;
  // Holds only rows that can still be upgraded, in scene order; the remembered free choice is an
  // index into this list, not into upgrades.
  std::vector<item_detail_upgrade*> list;
  for (auto& h : upgrades) {
    item_detail_upgrade* row = h.get();
    if (!row) continue;
    // Levels count from 0, so level 2 of 5 records shows as "3/5". Level 4 gives 5, which is the
    // end: "5/5", price 0 and a disabled button.
    const int shown = t->getCurrentLevel(row->type) + 1;
    const int records = t->getMaxLevel(row->type);
    if (shown >= records) {
      row->setData(records, records, 0);
      row->setInteractable(false);
    } else {
      row->setInteractable(true);
      row->setData(shown, records, float(data->Table.getCostsUpgrade(row->type, *t)));
      list.push_back(row);
    }
    row->setVisible(t->isOpen);
  }
  if (data->isAvaibleOpenNextTrain() && !data->Player.waitOpenTrain)
    if (NewTrainTimer* timer = newTrainTimer.get()) timer->StartTimer();
  // Outside the tutorial all free marks are cleared first, so at most one row is marked
  // afterwards.
  if (!data->isTutorial()) {
    if (UpgradeBtnFree::Instance) UpgradeBtnFree::Instance->setFreeAll(false);
    else
      for (auto& h : upgrades)
        if (h) h->setFree(false);
    if (idOk) {
      int32_t& k = free_buttons[size_t(id)];
      if (k != 0) {
        // The bounds test is needed because a row that reaches its last level drops out of the
        // list, which may now be shorter than when k was stored.
        if (size_t(k - 1) < list.size()) list[size_t(k - 1)]->setFree(true);
      } else if (!list.empty()) {
        int p = eng::random().range(0, int(list.size()));
        // Stored plus one to keep 0 for "not drawn"; later calls then mark the same place instead
        // of drawing again.
        k = p + 1;
        list[size_t(p)]->setFree(true);
      }
    }
  }
  eng::log_info("Upgrade: update");
}

void Menu::updateDataButton() {
  if (!data || !transferData) return;
  Train_data_sm* t = data->GetTrain(transferData->id_train);
  if (!t) return;
  // Shares run from 0 (empty or broken) to 1 (whole). Starting at 1 makes every repair cost
  // nothing unless the saved part state belongs to the selected locomotive.
  float water = 1, sand = 1, fuel = 1, engine = 1, filter = 1, wheels = 1;
  const Player_data_sm& p = data->Player;
  if (transferData->id_train == p.id_data && transferData->train_save) {
    water = Utils::remap(0, t->GetWater().volume, 0, 1, p.water.currentWater);
    sand = Utils::remap(0, t->GetSand().volume, 0, 1, p.sand.currentSand);
    fuel = Utils::remap(0, t->GetFuel().volume, 0, 1, p.fuel.currentFuel);
    engine = Utils::remap(0, p.engine.Maxheals, 0, 1, p.engine.heals);
    filter = Utils::remap(0, p.filter.maxHeals, 0, 1, p.filter.Heals);
    wheels = garage_parts::heals(p.wheels) / 100.0f;
  }
  const float sum = water + sand + fuel + engine + filter + wheels;
  // Dividing the sum of six shares by 0.06 gives their average in percent: 5.4 becomes 90. The
  // clamp keeps an overfilled tank from pushing it past 100.
  const long long health = std::clamp<long long>(garage::round_even(double(sum) / 0.06), 0, 100);
  if (SliderAdd* s = AllHealthSlider.get()) s->setData(float(health) / 100.0f, fmt::format("{}%", health), 0, "");
  // The missing share of the full repair cost, rounded up: a share of 0.75 at a cost of 250 gives
  // 63. The clamp runs before the cast so that the result fits 32 bits, and a non-finite cost
  // becomes 0.
  auto price = [&](float share, Detail_type type) {
    double c = std::ceil((1.0 - double(share)) * double(data->Table.getCostRepair(type, *t)));
    return std::isfinite(c) ? int32_t(std::clamp(c, -1e9, 1e9)) : 0;
  };
  CostRepairWater = price(water, Detail_type::water);
  CostRepairSand = price(sand, Detail_type::sand);
  CostRepairFuel = price(fuel, Detail_type::fuel);
  CostRepairEngine = price(engine, Detail_type::engine);
  CostRepairFilter = price(filter, Detail_type::filter);
  CostRepairWheels = price(wheels, Detail_type::wheels);
  // Summed in 64 bits because six prices of up to 1e9 each can exceed the 32-bit range.
  int64_t total = int64_t(CostRepairWater) + CostRepairSand + CostRepairFuel + CostRepairEngine + CostRepairFilter +
                  CostRepairWheels;
  AllRepairCost = int32_t(std::clamp<int64_t>(total, 0, INT32_MAX));
  garage::set_text(AllRepairCost_t, std::to_string(AllRepairCost));
  // Paying needs something to repair and enough silver; the advert button only needs something to
  // repair.
  Utils::setInteractable(MoneyRepair.get(), AllRepairCost > 0 && float(p.safeSilver) >= float(AllRepairCost), false);
  Utils::setInteractable(AdsRepair.get(), AllRepairCost > 0, false);
  UpdateMoney();
}

// The price comes from the last updateDataButton call, so that has to have run for the selected
// locomotive. A free repair or a price of zero or less leaves the silver alone.
void Menu::payRepair(int32_t price, bool free) {
  if (!free && data && price > 0) data->Player.getSilver(float(price), true);
}

// Payment comes before the refresh, because updateDataButton recomputes CostRepairEngine from the
// repaired part. The other repairs keep the same order.
void Menu::repairEngine(bool free) {
  if (!data) return;
  payRepair(CostRepairEngine, free);
  garage_parts::repair(data->Player.engine);
  updateDataButton();
}

void Menu::buyFilter(bool free) {
  if (!data) return;
  payRepair(CostRepairFilter, free);
  garage_parts::repair(data->Player.filter);
  updateDataButton();
}

// Sand, fuel and water are refilled to the capacity in the selected locomotive's record, while
// engine, filter and wheels are restored by their own repair().
void Menu::buySand(bool free) {
  if (!data || !transferData) return;
  payRepair(CostRepairSand, free);
  if (Train_data_sm* t = data->GetTrain(transferData->id_train)) data->Player.sand.currentSand = t->GetSand().volume;
  updateDataButton();
}

void Menu::buyFuel(bool free) {
  if (!data || !transferData) return;
  payRepair(CostRepairFuel, free);
  if (Train_data_sm* t = data->GetTrain(transferData->id_train)) data->Player.fuel.currentFuel = t->GetFuel().volume;
  updateDataButton();
}

void Menu::buyWater(bool free) {
  if (!data || !transferData) return;
  payRepair(CostRepairWater, free);
  if (Train_data_sm* t = data->GetTrain(transferData->id_train)) data->Player.water.currentWater = t->GetWater().volume;
  updateDataButton();
}

void Menu::repairWheels(bool free) {
  if (!data) return;
  payRepair(CostRepairWheels, free);
  garage_parts::repair(data->Player.wheels);
  updateDataButton();
}

// Makes six separate charges instead of one of AllRepairCost; each step refreshes the prices
// before the next one reads its own.
void Menu::RepairAll(bool free) {
  repairEngine(free);
  buyFilter(free);
  buySand(free);
  buyFuel(free);
  buyWater(free);
  repairWheels(free);
}

void Menu::RepairAllSilver() {
  RepairAll(false);
  CloseRepairWindow();
}

// Both the repair and the closing of the window sit in the reward callback, so the window stays
// open until that runs.
void Menu::RepairAllAds() {
  garage_ads::show_reward(*this, [this] {
    RepairAll(true);
    CloseRepairWindow();
  }, "menu_repair_train");
}

// During the tutorial everything is repaired at once on the paid path and no window appears.
// Otherwise prices are refreshed before the panel is shown.
void Menu::OpenRepairWindow() {
  if (data && data->isTutorial()) {
    RepairAll(false);
    return;
  }
  updateDataButton();
  garage::show(RepairPanel, true);
}

void Menu::CloseRepairWindow() { garage::show(RepairPanel, false); }

void Menu::reportAdsNotAvailable(const std::string& placement) { garage_ads::report_not_available(placement); }

// Reacts only to a disabled button: if a reward advert has become ready, the button is enabled for
// the next press, otherwise the unavailability is reported.
void Menu::UpPointADSbuttonUpgrade(eng::Button* b) {
  if (!b || b->interactable()) return;
  if (garage_ads::reward_ready()) b->set_interactable(true);
  else reportAdsNotAvailable("upgrade");
}

void Menu::UpPointADSbuttonNewTrain(eng::Button* b) {
  if (!b || b->interactable()) return;
  if (garage_ads::reward_ready()) b->set_interactable(true);
  else reportAdsNotAvailable("new_train_timer");
}

void Menu::DublAds() {
  garage_ads::show_reward(*this, [] {}, "test");
  garage_ads::show_reward(*this, [] {}, "test");
}

void Menu::openAllinEditor() {
  if (!data) return;
  for (Train_data_sm& t : data->Trains) {
    t.isOpen = true;
    // Levels are indices, so the highest is size minus one; max turns the -1 of an empty list into
    // 0.
    t.engineLevel = std::max(0, int(t.engine.size()) - 1);
    t.wheelsLevel = std::max(0, int(t.wheels.size()) - 1);
    t.filterLevel = std::max(0, int(t.filter.size()) - 1);
    t.waterLevel = std::max(0, int(t.water.size()) - 1);
    t.sandLevel = std::max(0, int(t.sand.size()) - 1);
    t.fuelLevel = std::max(0, int(t.fuel.size()) - 1);
    if (Select_locomotive* sel = Select_Locomotive.get()) sel->respawnTrains(-1);
  }
}

// This also erases "tutorial_done", so the next start() treats the tutorial as pending again.
void Menu::deleteAllSettings() {
  eng::prefs().erase_all();
  eng::prefs().flush();
  eng::log_warning("Все сохранённые настройки удалены");
}

}  // namespace rh
