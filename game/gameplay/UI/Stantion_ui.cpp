/*
 * Runs the station menu and the add-on mission offer: it fills their texts and icons from the data
 * tables, charges for repairs, and writes the route, the cars and the current station into
 * `TransferData`. `start` waits for the data to load before `Init` runs, and a routine polls until
 * a locomotive exists. `OpenCloseMenu` ties the refresh routine and the pause to the panel's
 * state. A repair pays the cost its row holds at that moment, then refreshes rows and money. Pause
 * requests are keyed by object, so each must be released with the key that took it.
 */
#include "game/gameplay/UI/Stantion_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/pause_requests.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/localization/localization.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/ADS/AppLovinBase.h"
#include "game/Cargo_loading/Cargo_save_trigger.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Utils.h"
#include "game/gameplay/Stantion/Stantion_gp_zone.h"
#include "game/gameplay/Train/TrainCar_controller.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/Train/Train_manager.h"
#include "game/gameplay/UI/Mission_Complited_UI.h"
#include "game/gameplay/UI/SpeedLimiter.h"
#include "game/gameplay/UI/UI_train_controller.h"
#include "game/gameplay/UI/gameplay_pause.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TD_cheker.h"
#include "game/inter_scene/TransferData.h"
#include "game/menu/Garage_ui.h"
#include "game/menu/Menu.h"

namespace rh {

namespace {

using garage::round_even;
using garage::set_text;
using garage::show;

std::string upper(const std::string& s) { return eng::localization().to_upper(s); }

// The game state's record at `i`, or none (logged) for an index outside the list.
template <class T>
const T* at(const std::vector<T>& list, int32_t i, const char* what) {
  // The result points into the list itself, so it must not be kept across a change to that list.
  if (i >= 0 && size_t(i) < list.size()) return &list[size_t(i)];
  eng::log_warning("Stantion menu: {} {} вне списка ({})", what, i, list.size());
  return nullptr;
}

}  // namespace

// ---- AddMissionMenuUI ----

void AddMissionMenuUI::setPathName(const std::string& start, const std::string& end) {
  set_text(from_text, start);
  set_text(to_text, end);
}

void AddMissionMenuUI::setDialog(const std::string& text) { set_text(Dialog_text, text); }

void AddMissionMenuUI::setEmployer(const Employer_data_sm& employer) {
  const Data_manager* dm = Data_manager::Instance;
  const float maxRep = dm ? dm->Table.maxReputation : 0.0f;
  if (eng::Slider* s = Em_rep_slider.get()) {
    // Without a data manager `maxRep` is 0; the test avoids dividing by it and leaves the slider
    // at 0. Otherwise 30 of 120 gives 0.25.
    const float v = maxRep > 0 ? employer.reputation / maxRep : 0.0f;
    s->set_value_without_notify(std::isfinite(v) ? v : 0.0f);
  }
  set_text(Em_rep_text, fmt::format("{}/{}", round_even(employer.reputation), round_even(maxRep)));
  if (eng::Image* a = Em_avatar.get()) a->sprite = employer.icon.path;
  set_text(Em_name, employer.getName());
}

void AddMissionMenuUI::setMission(const Mission_data_sm& data) {
  const Data_manager* dm = Data_manager::Instance;
  if (!dm) return;
  const Stantion_data_sm* s = at(dm->Stantions, data.start, "станция начала");
  // A bad station index leaves only that name empty; the rest of the offer is still filled in.
  const Stantion_data_sm* f = at(dm->Stantions, data.finish, "станция конца");
  const std::string start = s ? s->getName() : std::string(), end = f ? f->getName() : std::string();
  eng::log_info("{} {}", start, end);
  setPathName(start, end);
  setDialog(data.description);
  if (const Employer_data_sm* e = at(dm->Employers, data.employer, "работодатель")) setEmployer(*e);
  // Emptied before the cargo is looked up, so an unknown cargo leaves no icon from an earlier
  // offer and repeated calls do not stack icons.
  Utils::removeAllChildren(cargo_icon.get());
  if (const Cargo_data_sm* c = at(dm->Cargos, data.id_cargo, "груз")) {
    if (!c->iconTemplate.path.empty() && cargo_icon) {
      eng::GameObject* icon = world().create_object("CargoIcon", cargo_icon.get());
      icon->add_component<eng::RectTransform>();
      auto* img = icon->add_component<eng::Image>();
      img->sprite = c->iconTemplate.path;
      img->preserve_aspect = true;
      img->raycast_target = false;
      if (auto* rt = icon->get_component<eng::RectTransform>()) rt->set_size(cargo_icon->get_component<eng::RectTransform>()
                                                                                 ? cargo_icon->get_component<eng::RectTransform>()->size()
                                                                                 : eng::Vec2{96, 96});
    }
    // A `percent_cargo` of 0.5 with a `MaxWeightCargoInOneCar` of 6 gives 0.5 * 6 * 10, printed as
    // "30.0Т".
    std::string info = fmt::format("{} {:.1f}Т", c->getName(), double(data.percent_cargo * dm->Table.MaxWeightCargoInOneCar * 10));
    std::replace(info.begin(), info.end(), ',', '.');
    set_text(cargo_info, info);
  }
  set_text(reward, std::to_string(round_even(data.reward_softmoney)));
}

// ---- Stantion_ui ----

void Stantion_ui::start() {
  transferData_cheker = TD_cheker::Instance ? TD_cheker::Instance : world().find_object_of_type<TD_cheker>(true);
  // The callback captures `this`, so its connection is kept in `loaded_` and tied to the life of
  // this menu.
  if (transferData_cheker) loaded_ = transferData_cheker->whenLoaded([this](Data_manager& dm) { Init(dm); });
}

// A menu destroyed while it holds the pause would otherwise leave its request behind and the game
// stopped.
void Stantion_ui::on_destroy() { eng::pause_requests().release(this); }

void Stantion_ui::Init(Data_manager& dm) {
  // The search starts only if no train has been set yet.
  if (!Train) search_ = start_routine(TrainSearch());
  if (!train_Manager) train_Manager = eng::Handle<Train_manager>(world().find_object_of_type<Train_manager>(true));
  Data_Manager = &dm;
  transferData = transferData_cheker && transferData_cheker->transferData ? transferData_cheker->transferData.get()
                                                                            : TransferData::Instance;
  // A missing key reads as 0, so a player with no stored value is in the tutorial.
  isTutor = eng::prefs().get_int("tutorial_done", 0) == 0;
  inited_ = true;
}

// Polls `Train_controller::Instance` every 0.1 real seconds. The loop also ends if something else
// sets `Train` during a wait.
eng::Routine Stantion_ui::TrainSearch() {
  while (!Train) {
    if (Train_controller::Instance) {
      Train = eng::Handle<Train_controller>(Train_controller::Instance);
      break;
    }
    co_await eng::wait_real_seconds(0.1f);
    if (!Train) eng::log_info("UI ищет поезд...");
  }
}

// The panel's own active state is the only record of open or closed, and a missing panel counts as
// closed.
bool Stantion_ui::isOpen() const {
  eng::GameObject* p = Menu_panel.get();
  return p && p->active_self();
}

void Stantion_ui::OpenCloseMenu(int active) {
  // A value other than 1 or -1 closes; -1 opens only when the panel is closed now.
  const bool open = active == 1 || (active == -1 && !isOpen());
  if (open) {
    // Money and station are filled in before the panel is activated, so it does not appear with
    // the previous station's contents.
    updataMoney();
    showStation();
    if (eng::GameObject* p = Menu_panel.get()) p->set_active(true);
  } else if (eng::GameObject* p = Menu_panel.get()) {
    p->set_active(false);
  }
  // The panel's real state is tested again instead of `open`: with no panel, a request to open
  // ends in the closing branch and takes no pause.
  if (isOpen()) {
    // Opening an already open menu keeps the running routine instead of starting a second one.
    if (!timer) timer = start_routine(Refresh());
    if (gameplay_pause* gp = gameplay_pause::Instance)
      gp->switchPause(1);
    else
      eng::pause_requests().hold(this);
  } else {
    // `cutPath` puts the train's state and the shortened route into `TransferData`, so both are in
    // place by the time `Save` runs.
    cutPath();
    Save();
    if (timer) stop_routine(timer);
    // The handle is emptied so that the next opening starts a new routine.
    timer = {};
    if (gameplay_pause* gp = gameplay_pause::Instance) gp->switchPause(0);
    // Released even when `gameplay_pause` exists, because this menu may hold its own request from
    // a time when it did not, or from the finish.
    eng::pause_requests().release(this);
  }
}

void Stantion_ui::showStation() {
  const Data_manager* dm = Data_Manager ? Data_Manager : Data_manager::Instance;
  const Stantion_data_sm* st = dm && data ? at(dm->Stantions, data->id_data, "станция") : nullptr;
  if (st) {
    const float maxP = dm->Table.maxStantionProgress;
    set_text(Stantion_name, upper(st->getName()));
    set_text(Stantion_desc, st->getDescription());
    // The broken building is shown until progress reaches the maximum: 99 of 100 is still broken.
    if (eng::Image* b = Stantion_build.get()) b->sprite = (st->progress < maxP ? st->iconBuildBroken : st->iconBuildNormal).path;
    set_text(Stantion_fabric, st->getFabricName());
    set_text(Stantion_resources_t, st->getResourcesName());
    set_text(Stantion_resources_percent_t, fmt::format("{}/{}", round_even(st->progress), round_even(maxP)));
    if (eng::Slider* s = Stantion_resources_slider.get()) {
      const float v = maxP > 0 ? st->progress / maxP : 0.0f;
      s->set_value_without_notify(std::isfinite(v) ? v : 0.0f);
    }
    // The cargo icon: the first export, else the first import; none in region 1.
    Utils::removeAllChildren(cargoIconHolder.get());
    if (st->region != 1) {
      const std::vector<int32_t>& ids = st->id_cargo_export.empty() ? st->id_cargo_import : st->id_cargo_export;
      if (!ids.empty())
        if (const Cargo_data_sm* c = at(dm->Cargos, ids.front(), "груз"); c && !c->iconTemplate.path.empty())
          placeIcon(cargoIconHolder.get(), c->iconTemplate.path);
    }
  } else if (data) {
    // A route record without an entry in the table still gives its name; the other fields keep
    // what they had.
    set_text(Stantion_name, upper(data->name));
  }
  // An add-on that is already loaded locks the button. This method does not unlock it again.
  if (transferData && transferData->AddMission_Data.isLoaded) AddMissionButtonInteractable(false);
  auto neighbour = [&](const std::optional<Stantion_data>& d, const eng::Handle<eng::GameObject>& go,
                       const eng::Handle<eng::Text>& name) {
    // A record with an empty id counts as no neighbour, and its object is hidden.
    const bool on = d && !d->id.empty();
    show(go, on);
    if (!on) return;
    const Stantion_data_sm* r = dm ? at(dm->Stantions, d->id_data, "соседняя станция") : nullptr;
    set_text(name, upper(r ? r->getName() : d->name));
  };
  neighbour(prevData, prevStantionGo, prevStantion_name);
  neighbour(nextData, nextStantionGo, nextStantion_name);
}

// Adds one more child sized like the holder, or 96 by 96 if the holder has no rect. It removes
// nothing, so the caller empties the holder first.
void Stantion_ui::placeIcon(eng::GameObject* holder, const std::string& sprite) {
  if (!holder) return;
  eng::GameObject* icon = world().create_object("CargoIcon", holder);
  auto* rt = icon->add_component<eng::RectTransform>();
  auto* hr = holder->get_component<eng::RectTransform>();
  rt->set_size(hr ? hr->size() : eng::Vec2{96, 96});
  auto* img = icon->add_component<eng::Image>();
  img->sprite = sprite;
  img->preserve_aspect = true;
  img->raycast_target = false;
}

// Has no end of its own: `OpenCloseMenu` stops it through `timer`. The wait uses real seconds
// because the game is paused while the menu is open.
eng::Routine Stantion_ui::Refresh() {
  for (;;) {
    updateDataButton();
    co_await eng::wait_real_seconds(1.0f);
  }
}

// Combines live levels from the train with capacities and prices from its table record. If either
// is missing, the rows and the status stay as they were.
void Stantion_ui::updateDataButton() {
  Train_controller* t = Train.get();
  if (!t) {
    eng::log_warning("Stantion menu: Train not found");
    return;
  }
  Data_manager* dm = Data_Manager ? Data_Manager : Data_manager::Instance;
  const TransferData* td = transferData ? transferData : TransferData::Instance;
  const Train_data_sm* rec = dm ? dm->GetTrain(td ? td->id_train : -1) : nullptr;
  if (!rec) {
    eng::log_warning("Stantion menu: Train not found");
    return;
  }
  // A non-finite percentage becomes 0 here, before it can reach the rows or the minimum that picks
  // the status.
  auto pct = [](float v) { return float(round_even(std::isfinite(v) ? v : 0.0)); };
  // Maps 0 to the tank's volume onto 0 to 100: 500 left of 2000 is 25.
  const float water = pct(Utils::remap(0, rec->GetWater().volume, 0, 100, t->water.currentWater));
  const float sand = pct(Utils::remap(0, rec->GetSand().volume, 0, 100, t->sand.currentSand));
  const float fuel = pct(Utils::remap(0, rec->GetFuel().volume, 0, 100, t->fuel.currentFuel));
  const float engine = pct(std::clamp(t->engine.heals, 0.0f, 100.0f));
  const float filter = pct(std::clamp(t->filter.Heals, 0.0f, 100.0f));
  const float wheels = pct(t->wheels.getHeals());
  percents_ = {water, sand, fuel, engine, filter, wheels};
  const TableVar_data_sm& tab = dm->Table;
  struct Row {
    const eng::Handle<Item_detail_garage>& row;
    float per;
    int price;
  };
  const Row rows[] = {{water_button, water, tab.getCostsRepairWater(*rec)},  {sand_button, sand, tab.getCostsRepairSand(*rec)},
                      {fuel_button, fuel, tab.getCostsRepairFuel(*rec)},     {engine_button, engine, tab.getCostsRepairEngine(*rec)},
                      {filter_button, filter, tab.getCostsRepairFilter(*rec)}, {wheels_button, wheels, tab.getCostsRepairWheels(*rec)}};
  float total = 0;
  for (const Row& r : rows)
    if (Item_detail_garage* g = r.row.get()) {
      g->setData(r.per, float(r.price));
      // The cost is read back after `setData`, so the total uses the values the rows now hold; a
      // row without an object adds nothing.
      total += g->cost;
    }
  // The worst part decides the overall status: one part at 35 gives 35 even if the others are
  // full. The cap at 100 matters because `status_pick` finds no row for a value above the table's
  // highest threshold.
  const float v = std::min(100.0f, *std::min_element(percents_.begin(), percents_.end()));
  const Status_pick pick = status_pick(statuses, v);
  set_text(Status, pick.text);
  if (eng::Image* c = ColorStatus.get()) c->color = pick.color;
  const bool ready = AppLovinBase::Instance && AppLovinBase::Instance->isRewardReady();
  // Outside the tutorial the button needs both a ready advert and a total above 0.99, so there
  // must be something to pay for. In the tutorial it is enabled regardless.
  if (eng::Button* b = repair_all_button.get()) Utils::setInteractable(b, (ready && total > 0.99f) || isTutor, false);
  show(RepairAllNormal, !isTutor);
  show(RepairAllTutor, isTutor);
}

void Stantion_ui::afterRepair() {
  updateDataButton();
  updataMoney();
}

namespace {
// Pays a row's cost (the balance may go below zero) unless free.
void pay(const eng::Handle<Item_detail_garage>& row, bool free) {
  if (free) return;
  Data_manager* dm = Data_manager::Instance;
  const Item_detail_garage* g = row.get();
  // Charges the cost stored on the row at the last refresh; it is not worked out again here.
  if (dm && g) dm->Player.getSilver(g->cost, true);
}
}  // namespace

void Stantion_ui::repairWheels(bool free) {
  // Payment must come before the repair and its refresh, because `afterRepair` gives the row a new
  // price for the mended part. The other five methods keep the same order.
  pay(wheels_button, free);
  if (Train_controller* t = Train.get()) t->wheels.repair();
  afterRepair();
}
void Stantion_ui::buyWater(bool free) {
  pay(water_button, free);
  if (Train_controller* t = Train.get()) t->water.repair();
  afterRepair();
}
void Stantion_ui::buySand(bool free) {
  pay(sand_button, free);
  if (Train_controller* t = Train.get()) t->sand.repair();
  afterRepair();
}
void Stantion_ui::buyFuel(bool free) {
  pay(fuel_button, free);
  if (Train_controller* t = Train.get()) t->fuel.repair();
  afterRepair();
}
void Stantion_ui::buyFilter(bool free) {
  pay(filter_button, free);
  if (Train_controller* t = Train.get()) t->filter.repair();
  afterRepair();
}
void Stantion_ui::repairEngine(bool free) {
  pay(engine_button, free);
  if (Train_controller* t = Train.get()) t->engine.repair();
  afterRepair();
}

// Every call passes `true`, so `pay` returns before touching the balance. Each step still
// refreshes the rows and the money.
void Stantion_ui::repairAllFree() {
  repairWheels(true);
  buyWater(true);
  buySand(true);
  buyFuel(true);
  buyFilter(true);
  repairEngine(true);
}

void Stantion_ui::repairAll() {
  // The reward may arrive after this menu is gone, so the callback holds a handle and checks it
  // instead of capturing `this`.
  eng::Handle<Stantion_ui> self(this);
  auto grant = [self] {
    if (Stantion_ui* ui = self.get()) ui->repairAllFree();
  };
  // With no advert object the repair is granted only in the tutorial; otherwise the call does
  // nothing.
  if (AppLovinBase* ads = AppLovinBase::Instance)
    ads->ShowRewardAd(*this, grant, "repair_all");
  else if (isTutor)
    grant();
}

void Stantion_ui::updataMoney() {
  const Data_manager* dm = Data_manager::Instance;
  if (!dm) return;
  const std::string s = std::to_string(round_even(float(dm->Player.safeSilver)));
  const std::string g = std::to_string(round_even(float(dm->Player.safeGold)));
  for (const auto& t : Silver) set_text(t, s);
  for (const auto& t : Gold) set_text(t, g);
}

void Stantion_ui::AddMissionButtonInteractable(bool active) {
  addMissionInteractable = active;
  if (eng::Button* b = AddMissionButton.get()) Utils::setInteractable(b, active, false);
}

void Stantion_ui::AddMissionMenuOpen() {
  show(addMissionPanel, true);
  if (AddMissionMenuUI* m = addMissionMenu.get(); m && transferData) m->setMission(transferData->AddMission_Data);
  show(panelRepair, false);
}

void Stantion_ui::addMissionMenuClose() {
  show(addMissionPanel, false);
  show(panelRepair, true);
}

// Has two paths: in the tutorial the cars are coupled here and the player stays in the scene,
// otherwise the mission is left to the cargo scene loaded at the end.
void Stantion_ui::addMissionMenuAccept() {
  TransferData* td = transferData ? transferData : TransferData::Instance;
  if (!td) return;
  if (isTutor) {
    td->AddMission_Data.isLoaded = true;
    Train_controller* t = Train.get();
    const Data_manager* dm = Data_manager::Instance;
    const int32_t cargo = td->AddMission_Data.id_cargo;
    // The cargo index is checked before coupling, so -1 or an index past the list logs a warning
    // and adds no cars.
    if (dm && (cargo < 0 || size_t(cargo) >= dm->Cargos.size()))
      eng::log_warning("Stantion menu: груза {} нет в системе данных, вагоны не прицеплены", cargo);
    else if (t && train_Manager) {
      train_Manager->AddTrainCarCargo(*t, cargo, td->AddMission_Data.percent_cargo, true);
      eng::log_info("Stantion menu: доп. груз {} прицеплен сразу, вагонов в поезде {}", cargo, t->TrainCars.size());
    }
    AddMissionButtonInteractable(false);
    if (t) {
      // The stored list is rebuilt from the live train after coupling, so it includes the new cars
      // and follows the train's order.
      td->TrainCars.clear();
      for (const auto& h : t->TrainCars) {
        TrainCar_controller* car = h.get();
        if (!car) continue;
        Cargo_save_trigger* trig = car->game_object().get_component_in_children<Cargo_save_trigger>(true);
        TrainCar_cargo_settings c = trig ? trig->SaveCargo(car->id_data, true) : TrainCar_cargo_settings{};
        // Set after the cargo is read, so a car without a trigger still gets its id and add-on
        // flag on otherwise default settings.
        c.trainCar_id_data = car->id_data;
        c.isAddmission = car->isAddMission;
        td->TrainCars.push_back(std::move(c));
      }
    }
  }
  addMissionMenuClose();
  // The zone saves before the scene change is requested, so the save reads this scene's state.
  if (Stantion_gp_zone* z = zone.get()) z->Save();
  if (!isTutor) Scene_manager::load_scene(Scene_names::Cargo_manipulator, false, false);
}

void Stantion_ui::Alert() {
  show(alert_obj, true);
  // The request is keyed by the alert object, or by this menu if there is none. `AlertOk` repeats
  // the same choice, and the two must stay alike or the pause is not released.
  eng::pause_requests().hold(alert_obj ? static_cast<const eng::Object*>(alert_obj.get()) : this);
  set_text(AlertNameStantion, "«" + (data ? data->name : std::string()) + "»");
}

void Stantion_ui::AlertOk() {
  eng::pause_requests().release(alert_obj ? static_cast<const eng::Object*>(alert_obj.get()) : this);
  show(alert_obj, false);
  TransferData* td = transferData ? transferData : TransferData::Instance;
  if (!td) return;
  // Without automatic loading the player goes to the cargo scene; the steps below couple the cars
  // on the spot instead.
  if (!td->isAutoLoad) {
    Scene_manager::load_scene(Scene_names::Cargo_manipulator, false, false);
    return;
  }
  Train_controller* t = Train.get();
  const Data_manager* dm = Data_manager::Instance;
  const int32_t cargo = td->Mission_Data.id_cargo;
  if (dm && (cargo < 0 || size_t(cargo) >= dm->Cargos.size()))
    eng::log_warning("Stantion menu: груза {} нет в системе данных, вагоны не прицеплены", cargo);
  else if (t && train_Manager)
    train_Manager->AddTrainCarCargo(*t, cargo, td->Mission_Data.percent_cargo, false);
  td->Mission_Data.isLoaded = true;
  // Automatic loading works once: after this, another alert leads to the cargo scene unless the
  // flag is set again.
  td->isAutoLoad = false;
  // Null arguments keep the limiter's zones and train, so this only makes it count the cars again
  // now that they may be coupled. The cast picks the overload, since a bare `nullptr` would be
  // ambiguous.
  if (SpeedLimiter* l = SpeedLimiter::Instance) l->Init(nullptr, static_cast<Train_controller*>(nullptr));
  if (t) t->autoPilot = false;
  if (UI_train_controller* ui = UI_train_controller::Instance) ui->setNormalPosition(false);
}

void Stantion_ui::MissionComplited() {
  if (Mission_Complited_UI* r = MCUI ? MCUI.get() : Mission_Complited_UI::Instance) r->ShowMenu();
  TransferData* td = transferData ? transferData : TransferData::Instance;
  eng::pause_requests().hold(this);  // time stays stopped for the result screen
  if (td) {
    td->TrainCars.clear();
    td->isDefault = false;
    // `Save` below writes `data->id` over this when a station record is set; otherwise the finish
    // station stands.
    td->current_station_id = td->generator_settings.Finish_stantion_id;
  }
  if (Train_controller* t = Train.get()) t->saveToTransferData();
  if (td) td->clearRestartData();
  // The scene is recorded before `Save`, so the player data being saved already names the station
  // menu.
  if (Data_manager* dm = Data_manager::Instance) dm->Player.scene = Scene_names::Stantion_menu;
  Save();
}

void Stantion_ui::cutPath() {
  TransferData* td = TransferData::Instance ? TransferData::Instance : transferData;
  if (!td) return;
  // The train's state is stored even if no station is set; only the route cut needs `data`.
  if (Train_controller* t = Train.get()) t->saveToTransferData();
  if (!data) return;
  std::vector<Stantion_data> st = td->generator_settings.Stantions;
  std::vector<Gen_set_region_container> regions = td->generator_settings.Region_Containers;
  const int32_t num = data->num;
  // Drops the stations numbered below the current one and keeps the current: 3, 4, 5, 6 at station
  // 5 become 5, 6.
  std::erase_if(st, [num](const Stantion_data& s) { return s.num < num; });
  for (Gen_set_region_container& r : regions) r.Active = true;
  td->generator_settings.Stantions = std::move(st);
  td->generator_settings.Region_Containers = std::move(regions);
}

void Stantion_ui::Save() {
  TransferData* td = transferData ? transferData : TransferData::Instance;
  // Without a station record the previously stored id is kept.
  if (td && data) td->current_station_id = data->id;
  if (Data_manager* dm = Data_manager::Instance)
    dm->SaveJson(true);
  else
    eng::log_error("Сохранение не возмржно так как Datamanager is null");
}

void Stantion_ui::testCut() {
  // With num 0 the cut removes only stations whose num is negative, so a normal route keeps its
  // earlier stations.
  if (data) data->num = 0;
  cutPath();
  Save();
}

}  // namespace rh
