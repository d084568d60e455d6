#pragma once
// The run's one station menu. Its object (Menu_object) is shown while the player's locomotive
// stands in a station zone, which hands it the station's route records. The open button opens
// the panel: the game pauses, the station is shown (name, description, factory, building,
// progress, cargo, neighbours), the money and six rows that repair or refill the locomotive's
// parts for silver, refreshed every real second, plus repair-all for a rewarded advert. The menu
// also carries the add-on mission offer (AddMissionMenuUI), the load alert after the autopilot
// stop at the mission's start, and the hand-off to the mission result.
//
// Closing the panel (and every save the zone makes) cuts the passed stations from the route,
// records this station as current and saves. The pause is held through gameplay_pause's
// switchPause; the load alert and the finish hold their own pause request.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/Data_manager/types/Mission_data_sm.h"
#include "game/gameplay/UI/Status_text.h"
#include "game/map/Stantion_data.h"

namespace eng {
class Button;
class Image;
class Slider;
class Text;
}  // namespace eng

namespace rh {

class Data_manager;
struct Employer_data_sm;
class Item_detail_garage;
class Mission_Complited_UI;
class Stantion_gp_zone;
class Stantion_ui;
class TD_cheker;
class TransferData;
class Train_controller;
class Train_manager;

// The add-on mission offer.
class AddMissionMenuUI : public eng::Component {
 public:
  eng::Handle<eng::Text> from_text, to_text, Dialog_text, cargo_info, reward, Em_rep_text, Em_name;
  eng::Handle<eng::GameObject> cargo_icon;  // holder of the cargo's icon
  eng::Handle<eng::Slider> Em_rep_slider;
  eng::Handle<eng::Image> Em_avatar;
  eng::Handle<Stantion_ui> stantion_Ui;

  void setMission(const Mission_data_sm& data);
  void setPathName(const std::string& start, const std::string& end);
  void setEmployer(const Employer_data_sm& employer);
  void setDialog(const std::string& text);
};

class Stantion_ui : public eng::Component {
 public:
  // One row of a status table (shared with the result screen, game/gameplay/UI/Status_text.h).
  using status_text = Stantion_ui_status_text;

  // --- scene-set ---
  eng::Handle<eng::GameObject> Menu_object;  // shown while the train is in a zone
  eng::Handle<eng::GameObject> Menu_panel, alert_obj, addMissionPanel, panelRepair;
  eng::Handle<eng::Text> AlertNameStantion;
  eng::Handle<AddMissionMenuUI> addMissionMenu;
  eng::Handle<Mission_Complited_UI> MCUI;
  std::vector<eng::Handle<eng::Text>> Silver, Gold;
  eng::Handle<eng::Text> Stantion_name, Stantion_desc, Stantion_fabric, Stantion_resources_t,
      Stantion_resources_percent_t;
  eng::Handle<eng::Image> Stantion_build;
  eng::Handle<eng::Slider> Stantion_resources_slider;
  eng::Handle<eng::GameObject> cargoIconHolder;
  eng::Handle<eng::GameObject> prevStantionGo, nextStantionGo;
  eng::Handle<eng::Text> prevStantion_name, nextStantion_name;
  eng::Handle<Item_detail_garage> water_button, sand_button, fuel_button, engine_button, filter_button, wheels_button;
  eng::Handle<eng::Button> repair_all_button, AddMissionButton;
  eng::Handle<eng::GameObject> RepairAllNormal, RepairAllTutor;
  eng::Handle<eng::Text> Status;
  eng::Handle<eng::Image> ColorStatus;
  std::vector<status_text> statuses;

  // --- run-time ---
  std::optional<Stantion_data> prevData, data, nextData;
  eng::Handle<Stantion_gp_zone> zone;
  eng::Handle<Train_controller> Train;
  eng::RoutineHandle timer;
  TransferData* transferData = nullptr;
  Data_manager* Data_Manager = nullptr;
  eng::Handle<Train_manager> train_Manager;
  TD_cheker* transferData_cheker = nullptr;
  bool isTutor = false;
  bool addMissionInteractable = true;  // the add-on button's state (also without a button)

  void start() override;
  void on_destroy() override;
  void Init(Data_manager& dm);

  // 1 opens, 0 closes, -1 toggles.
  void OpenCloseMenu(int active);
  bool isOpen() const;
  void updateDataButton();
  void updataMoney();
  void repairWheels(bool free);
  void buyWater(bool free);
  void buySand(bool free);
  void buyFuel(bool free);
  void buyFilter(bool free);
  void repairEngine(bool free);
  void repairAll();
  // The reward of repairAll's advert: every part free, wheels, water, sand, fuel, filter, engine.
  void repairAllFree();
  void AddMissionButtonInteractable(bool active);
  void AddMissionMenuOpen();
  void addMissionMenuClose();
  void addMissionMenuAccept();
  void Alert();
  void AlertOk();
  void MissionComplited();
  void cutPath();
  void Save();
  // The developer's test: the current station's num set to 0, the route cut and saved. No
  // control of the player's menu calls it.
  void testCut();

  // The six rows' percentages after the last refresh: water, sand, fuel, engine, filter, wheels.
  const std::vector<float>& lastPercents() const { return percents_; }

 private:
  eng::Routine Refresh();
  eng::Routine TrainSearch();
  void showStation();
  void afterRepair();
  void placeIcon(eng::GameObject* holder, const std::string& sprite);
  std::vector<float> percents_;
  eng::RoutineHandle search_;
  eng::ScopedConnection loaded_;
  bool inited_ = false;
};

}  // namespace rh
