#pragma once
// The mission board: generation of the missions around the current station (commerce and
// non-commerce lists), the cards, the choice of a mission with its route and add-on mission,
// the start, the teleport panel with fast travel, and the route view and route picture.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "game/Data_manager/types/Mission_data_sm.h"

namespace rh {

class AnimButton;
class BestFitGroup;
class Camera_controller;
class Data_manager;
class Map_path_drawer;
class Map_path_finder;
class Mission_list_item;
class SliderAdd;
class Stantion;
class Stantion_manager;
class TD_cheker;
class TransferData;

class Mission_list : public eng::Component {
 public:
  // --- generation ---
  int maxJumpStart = 2;
  int maxJumpEnd = 3;
  bool isComerce = true;
  bool GenerateMission = true;
  float FireMissionMultiple = 1.5f;
  std::vector<Mission_data_sm>* missions = &own_;  // the working (shown) list
  std::vector<Mission_data_sm> ComerceMission, nonComerceMissions;
  int start_i = 0, end_i = 0;

  // --- board ---
  // Makes one card under the given parent (the card template).
  std::function<eng::GameObject*(eng::GameObject* parent)> List_item_prefab;
  eng::Handle<eng::GameObject> contents;
  eng::Handle<eng::GameObject> null_mission;
  eng::Handle<eng::VerticalLayoutGroup> verticalLayoutGroup;
  eng::Handle<eng::ScrollRect> scrollRect;
  eng::Handle<BestFitGroup> BestFitGroup_;
  std::vector<eng::Handle<Mission_list_item>> CurrentMissionItemPanel;
  eng::Handle<Mission_list_item> last_Mission_selected;
  std::vector<Mission_data_sm> tutorial_missions;
  std::vector<eng::Handle<Stantion>> Destenations{{}, {}};
  std::vector<Stantion*> path;
  eng::Handle<Stantion> AMissionStart, AMissionEnd;
  eng::Handle<Map_path_finder> Map_Path;
  eng::Handle<Map_path_drawer> Drawer;
  eng::Handle<Stantion_manager> sm;
  eng::Handle<Camera_controller> cam_controller, RCam;
  eng::Handle<eng::GameObject> panel;
  eng::Handle<eng::GameObject> TeleportPanel, Teleport_info_panel, Teleport_buttons;
  eng::Handle<eng::GameObject> Teleport_hint;  // shown while the current station is the selected one
  eng::Handle<eng::Text> Teleport_stantion_name, Teleport_fabric_name, Teleport_Emplayer_name, Cost_text;
  eng::Handle<SliderAdd> Teleport_fabric_slider, Teleport_Emplayer_slider;
  std::vector<eng::Handle<eng::GameObject>> Teleport_info_elements;  // the seven information elements
  eng::Handle<eng::Image> Teleport_fabric_icon, Teleport_emplayer_avatar;
  eng::Handle<eng::Button> GoldButton, AdsButton, startButton;
  int FastTravelCost = 1000;
  eng::Handle<AnimButton> FastTravelButtonAnim;
  eng::Handle<eng::Image> BG_panel, CommerceBTN, noncommerceBTN, CommerceBTN_icon, noncommerceBTN_icon;
  std::string Comerce_spriteBG, non_comerce_spriteBG, Comerce_spriteBTN_on, Comerce_spriteBTN_off,
      non_comerce_spriteBTN_on, non_comerce_spriteBTN_off, Comerce_spriteBTN_icon_on, Comerce_spriteBTN_icon_off,
      non_comerce_spriteBTN_icon_on, non_comerce_spriteBTN_icon_off;
  eng::Handle<eng::Text> CommerceBTN_text, noncommerceBTN_text;
  eng::Color OnText{1, 1, 1, 1}, OffText{0.6f, 0.6f, 0.6f, 1};
  eng::Handle<eng::Text> InterRegionalBTN_text;
  eng::Handle<eng::Image> InterRegionalBTN_icon;
  std::string InterRegional = "Map_inter_regional";
  std::string InterRegionalIcon;
  eng::Color ComerceColor{0.95f, 0.75f, 0.2f, 1}, NonComerceColor{0.35f, 0.75f, 0.95f, 1};
  eng::Handle<TD_cheker> TD_Cheker;
  eng::Handle<TransferData> transferData;
  eng::Handle<Data_manager> data;

  // The device memory an add-on mission needs (tests replace the query).
  static inline std::function<int()> MemoryMB;
  static constexpr int kMinMemoryForAddMission = 1024;

  void on_destroy() override;

  void Init(Data_manager& dm);
  void Start_init(Data_manager& dm) { Init(dm); }

  // --- generation ---
  void switchMissions();
  void generateMissions(int countMission, bool inRegion);
  static void shuffleList(std::vector<Stantion*>& list);
  static bool mission_contain(const std::vector<Mission_data_sm>& list, const Mission_data_sm& m);

  // --- board ---
  void ComerceSwitch(bool active);
  void inRegionSwitch();
  void RefrashMissions();
  void DrawMissionsList(bool sort = false);
  void instMissionPanel(const Mission_data_sm& m);
  void setMissionPanel(Mission_list_item* card, const Mission_data_sm& m);
  void clearChilds();
  void getDirections(Mission_list_item* card);
  void missionSelectCancel();
  void Go();
  void Go2();
  void showMission();
  void hideMission();
  void SwitchTeleportPanel(int act);
  void setStantion(int id_data);
  void FastTravel(bool free);
  void FastTravelAds();

  // --- route view ---
  void cameraLook();
  void ScreenshotPath();
  void LoadPath();

  bool teleportOpen() const;
  // The route of a mission's references, as map stations (unknown references skipped).
  std::vector<Stantion*> stationsOf(const std::vector<eng::AssetRef>& refs) const;

 private:
  bool generateOne(Mission_data_sm& m, std::vector<Stantion*>& starts, std::vector<Stantion*>& finishes);
  void dropChoice(const char* why);
  std::vector<Mission_data_sm> own_;
};

}  // namespace rh
