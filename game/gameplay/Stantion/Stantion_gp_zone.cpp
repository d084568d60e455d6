/*
 * Reacts to locomotives crossing a station's trigger and decides what the player's stop there is
 * for. awake waits for the game data, then Init looks up whichever of the menu, route bar and
 * train were not set beforehand. On entry the tow check comes first, then the body is filtered
 * down to the player's locomotive, and trainEntered picks at most one of loading, finishing and
 * add-on cargo. Stops finish later through callbacks from the locomotive, which hold a handle
 * because the zone may be gone by then.
 */
#include "game/gameplay/Stantion/Stantion_gp_zone.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/localization/localization.h"
#include "engine/physics/physics2d.h"
#include "game/Data_manager/Data_manager.h"
#include "game/gameplay/Map_track_slider.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/Train/Train_manager.h"
#include "game/gameplay/UI/SpeedLimiter.h"
#include "game/gameplay/UI/Stantion_ui.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TD_cheker.h"
#include "game/inter_scene/TransferData.h"

namespace rh {

namespace {

const char* flag(bool v) { return v ? "True" : "False"; }

// The one callback every zone hands a tow locomotive: uncouple it and let it drive away.
const std::function<void()>& towArrived() {
  // The hook is looked up when the callback runs, not when it is handed over, so a tow that
  // registers in between is still reached.
  static const std::function<void()> cb = [] {
    if (Stantion_gp_zone::tow().DisconectAndAway) Stantion_gp_zone::tow().DisconectAndAway(false);
  };
  return cb;
}

}  // namespace

// Created on the first call, so it does not depend on the order of static initialisation. Both
// hooks start empty, which is why callers test them before use.
Stantion_gp_zone::Tow_calls& Stantion_gp_zone::tow() {
  static Tow_calls calls;
  return calls;
}

void Stantion_gp_zone::awake() {
  transferData_cheker = TD_cheker::Instance ? TD_cheker::Instance : world().find_object_of_type<TD_cheker>(true);
  // The lambda captures a bare this, so the connection is kept in a member to end the subscription
  // together with the zone.
  if (transferData_cheker) loaded_ = transferData_cheker->whenLoaded([this](Data_manager& dm) { Init(dm); });
}

void Stantion_gp_zone::Init(Data_manager& dm) {
  data_Manager = &dm;
  // Either source may be null; trainEntered then stops after showing the menu.
  transferData = transferData_cheker && transferData_cheker->transferData ? transferData_cheker->transferData.get()
                                                                            : TransferData::Instance;
  if (!UI) UI = eng::Handle<Stantion_ui>(world().find_object_of_type<Stantion_ui>(true));
  if (Stantion_ui* ui = UI.get(); ui && !UI_GO)
    UI_GO = ui->Menu_object ? ui->Menu_object : eng::Handle<eng::GameObject>(&ui->game_object());
  if (!Map_Track_Slider) Map_Track_Slider = eng::Handle<Map_track_slider>(world().find_object_of_type<Map_track_slider>(true));
  if (!Train && Train_controller::Instance) Train = eng::Handle<Train_controller>(Train_controller::Instance);
}

const Stantion_data_sm* Stantion_gp_zone::stationRecord() const {
  const Data_manager* dm = Data_manager::Instance ? Data_manager::Instance : data_Manager;
  if (!data || !dm) return nullptr;
  // id_data is a position in the list, unlike id, the station's own number. With 5 stations 0 to 4
  // pass, while -1 and 5 are logged and give none.
  if (data->id_data < 0 || size_t(data->id_data) >= dm->Stantions.size()) {
    eng::log_warning("Stantion zone: у станции {} id_data {} вне списка станций ({})", data->id, data->id_data,
                     dm->Stantions.size());
    return nullptr;
  }
  return &dm->Stantions[size_t(data->id_data)];
}

float Stantion_gp_zone::zoneX() const { return game_object().position().x; }

// ---- entry ----

void Stantion_gp_zone::on_trigger_enter(eng::Collider2D& other) {
  eng::Rigidbody2D* rb = other.attached_rigidbody();
  // Must come before the player filter, which turns tows away.
  if (rb) towCheck(other.game_object().get_component_in_parent<Train_controller>(), rb->position().x);
  if (isPlayerBody(other)) trainEntered();
}

void Stantion_gp_zone::towCheck(Train_controller* loco, float bodyX) {
  // Only a tow still left of the zone's centre counts: with the zone at x 100 a body at 92 goes on
  // and one at 108 is ignored.
  if (!loco || !loco->isTow || !(bodyX < zoneX())) return;
  eng::log_info("Расцепка {}", loco->game_object().name());
  if (tow().ButtonDeactive) tow().ButtonDeactive();
  // The uncoupling waits for the locomotive to report the 50 units; nothing is detached at the
  // moment of entry.
  loco->CallbackForDist(50, towArrived());
}

bool Stantion_gp_zone::isPlayerBody(eng::Collider2D& other) const {
  if (!other.game_object().compare_tag("Train_body")) return false;
  Train_controller* t = Train ? Train.get() : Train_controller::Instance;
  // The tag alone is not enough: the collider must hang on this very locomotive's Train_rb, so
  // other bodies with the same tag are ignored.
  return t && t->isInit && !t->isTow && t->Train_rb && other.attached_rigidbody() == t->Train_rb.get();
}

void Stantion_gp_zone::trainEntered() {
  // Looked up again because the locomotive may have been created after Init ran.
  if (!Train && Train_controller::Instance) Train = eng::Handle<Train_controller>(Train_controller::Instance);
  if (Train_controller* t = Train.get()) t->RightCam(nullptr, true);
  show();
  // Tested after show, so the menu appears even at a station without a record.
  if (!data || !transferData) return;
  TransferData& td = *transferData;
  const Data_manager* dm = Data_manager::Instance ? Data_manager::Instance : data_Manager;
  // The mission's start with its cargo not loaded.
  if (td.Mission_Data.start < 0)
    eng::log_warning("Stantion zone: у миссии нет станции начала ({})", td.Mission_Data.start);
  else if (td.Mission_Data.start == data->id_data && !td.Mission_Data.isLoaded) {
    stopToLoad();
    return;
  }
  // The route's last station.
  if (!next_data) {
    stopToFinish();
    return;
  }
  // The add-on mission's start.
  Mission_data_sm& add = td.AddMission_Data;
  // A negative start simply means there is no add-on here, so it is not logged.
  if (add.start < 0) return;
  if (!dm || size_t(add.start) >= dm->Stantions.size()) {
    eng::log_warning("Stantion zone: станция начала доп. миссии {} вне списка станций", add.start);
    return;
  }
  // add.start is a list index, so it is first turned into a record and then compared id with id.
  // The add-on waits until the main cargo is loaded and is not offered again once its own is.
  if (dm->Stantions[size_t(add.start)].id != data->id || add.isLoaded || !td.Mission_Data.isLoaded) return;
  if (!td.isAutoLoad) {
    if (Stantion_ui* ui = UI.get()) ui->AddMissionButtonInteractable(true);
    return;
  }
  // isAutoLoad is spent by one loading, and isLoaded keeps a later entry from coupling the same
  // cars twice.
  coupleCargo(add.id_cargo, add.percent_cargo, true);
  td.isAutoLoad = false;
  if (Stantion_ui* ui = UI.get()) ui->AddMissionButtonInteractable(false);
  add.isLoaded = true;
}

void Stantion_gp_zone::show() {
  Stantion_ui* ui = UI.get();
  if (ui && !ui->Train && Train) ui->Train = Train;
  if (Map_track_slider* bar = Map_Track_Slider.get(); bar && data) {
    const Stantion_data_sm* rec = stationRecord();
    bar->last_name = eng::localization().to_upper(rec ? rec->getName() : data->name);
    bar->isShow = true;
    // Counted from the route's first number: num 7 with StartNum 5 shows as 2.
    bar->last_num = data->num - bar->StartNum;
  }
  if (eng::GameObject* go = UI_GO.get()) go->set_active(true);
  if (ui) {
    // Clears an offer left from an earlier station. trainEntered may enable the button again
    // afterwards, so show has to run before that step.
    ui->AddMissionButtonInteractable(false);
    ui->data = data;
    ui->prevData = prev_data;
    ui->nextData = next_data;
    ui->zone = eng::Handle<Stantion_gp_zone>(this);
  }
}

void Stantion_gp_zone::coupleCargo(int32_t cargoId, float fraction, bool addon) {
  const Data_manager* dm = Data_manager::Instance ? Data_manager::Instance : data_Manager;
  // Without a data manager the id cannot be checked and is passed on as it is.
  if (dm && (cargoId < 0 || size_t(cargoId) >= dm->Cargos.size())) {
    eng::log_warning("Stantion zone: груза {} нет в системе данных, вагоны не прицеплены", cargoId);
    return;
  }
  Train_controller* t = Train.get();
  Train_manager* m = t && t->train_Manager ? t->train_Manager : world().find_object_of_type<Train_manager>();
  if (!t || !m) {
    eng::log_warning("Stantion zone: нет поезда, вагоны с грузом {} не прицеплены", cargoId);
    return;
  }
  m->AddTrainCarCargo(*t, cargoId, fraction, addon);
}

void Stantion_gp_zone::stopToLoad() {
  eng::log_info("Остановка для погрузки");
  TransferData& td = *transferData;
  Train_controller* t = Train.get();
  // A start in mid-route makes the train stop at the zone's centre, then alerts and saves. At
  // number 0 the train is not stopped, and loading is settled right here.
  if (data->num != 0) {
    if (!t) return;
    eng::Handle<Stantion_gp_zone> self(this);
    t->StopInPosition(zoneX(), 0, 0, [self] {
      if (Stantion_gp_zone* z = self.get()) {
        if (Stantion_ui* ui = z->UI.get()) ui->AlertOk();
        z->Save();
      }
    }, true);
    return;
  }
  // Cars already in the hand-off record mean there is nothing to couple and no new restart point;
  // only the closing steps below run.
  if (td.TrainCars.empty()) {
    if (Scene_manager::hasSceneCargoLoad()) {
      if (td.isAutoLoad) {
        coupleCargo(td.Mission_Data.id_cargo, td.Mission_Data.percent_cargo, false);
        td.isAutoLoad = false;
      } else {
        // The loading scene marks the mission loaded and stores the restart point itself: once
        // it is asked for, nothing more happens here.
        Scene_manager::load_scene(Scene_names::Cargo_manipulator, false, false);
        return;
      }
    } else {
      coupleCargo(td.Mission_Data.id_cargo, td.Mission_Data.percent_cargo, false);
    }
    // Raised before the save and the restart record, so neither is taken while the mission still
    // counts as unloaded.
    td.Mission_Data.isLoaded = true;
    eng::log_info("restart? {} {}", flag(td.Mission_Data.isLoaded), flag(td.AddMission_Data.isLoaded));
    if (Data_manager* dm = Data_manager::Instance) dm->SaveJson(true);
    eng::log_info("Save restart gpStantion");
    td.saveRestartData();
  }
  td.Mission_Data.isLoaded = true;
  td.isAutoLoad = false;
  // The cast picks one Init overload; a bare nullptr would not say which train type is meant.
  if (SpeedLimiter* l = SpeedLimiter::Instance) l->Init(nullptr, static_cast<Train_controller*>(nullptr));
  if (t) t->autoPilot = false;
}

void Stantion_gp_zone::stopToFinish() {
  Train_controller* t = Train.get();
  if (!t) return;
  eng::Handle<Stantion_gp_zone> self(this);
  t->StopInPosition(zoneX(), 0, 0, [self] {
    if (Stantion_gp_zone* z = self.get()) {
      // The station is stored before the menu handles the finished mission.
      z->Save();
      if (Stantion_ui* ui = z->UI.get()) ui->MissionComplited();
    }
  }, true);
}

// Cuts the path and fills in the scene before SaveJson, so that the write includes them. Without a
// data manager the hand-off record still gets the station id; only the write is skipped, with an
// error logged.
void Stantion_gp_zone::Save() {
  if (Stantion_ui* ui = UI.get()) ui->cutPath();
  Data_manager* dm = Data_manager::Instance;
  if (dm) dm->Player.scene = Scene_names::scene_gameplay;
  if (transferData && data) transferData->current_station_id = data->id;
  eng::log_info("Записали станцию как текущую");
  if (dm)
    dm->SaveJson(true);
  else
    eng::log_error("Сохранение не возмржно так как Datamanager is null");
}

// ---- exit ----

void Stantion_gp_zone::on_trigger_exit(eng::Collider2D& other) {
  if (isPlayerBody(other)) trainLeft();
}

void Stantion_gp_zone::trainLeft() {
  eng::log_info("Вы ВЫшли из зоны станции");
  Stantion_ui* ui = UI.get();
  // The menu closes while its object is still active, and only then is the object switched off.
  if (ui) ui->OpenCloseMenu(0);
  if (eng::GameObject* go = UI_GO.get()) go->set_active(false);
  if (Map_track_slider* bar = Map_Track_Slider.get()) bar->isShow = false;
}

}  // namespace rh
