#pragma once
// The garage screen: money texts, the page switches (garage, workshop, paint, store, settings,
// map), the locomotive card, the six upgrade rows with their free row, the repair panel, and
// three small widgets: one upgrade row, one repair row and the booster counts.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/Data_manager/types/Train/Detail_type.h"

namespace rh {

class Data_manager;
class TransferData;
class TD_cheker;
class SliderAdd;
class Train_color;
class Upgrade_window;
class NewTrainTimer;
class Select_locomotive;
class StoreBase;
class Train_controller;

// One upgrade row of the workshop.
class item_detail_upgrade : public eng::Component {
 public:
  eng::Handle<eng::Text> Level, Name, Price;
  eng::Handle<eng::Image> icon;
  std::string Description;
  eng::Handle<eng::Button> button;
  eng::Handle<eng::GameObject> Button_free;
  eng::Handle<eng::GameObject> Button_off;
  Detail_type type = Detail_type::engine;
  eng::Event<item_detail_upgrade*, bool> onClick;
  bool freeAvaible = false;

  void setData(int curLevel, int maxLevel, float price);
  void setInteractable(bool on);
  void setFree(bool on);
  void setVisible(bool on);
  std::string getName() const;
  std::string getDescription() const { return Description; }
  void Click();
};

// One repair row (the workshop and the station menu of a run).
class Item_detail_garage : public eng::Component {
 public:
  eng::Handle<eng::Text> Price, Percent, Name;
  eng::Handle<eng::GameObject> ButtonOn, ButtonOff;
  eng::Handle<eng::Button> ButtonOnBtn;
  eng::Handle<eng::Image> ColorPanel;
  float cost = 0;
  eng::Color BrokenColor{0.85f, 0.25f, 0.2f, 1};
  eng::Color NormalColor{0.3f, 0.72f, 0.35f, 1};

  // per: the part's condition in percent; price: the price of a full repair. The price shown
  // is taken from per clamped to 0..100, so a part above 100 % costs 0, never less.
  void setData(float per, float price);
};

// The booster counts of the player record.
class BustersBank : public eng::Component {
 public:
  static BustersBank* Instance;
  eng::Handle<eng::Text> WaterBonus, SandBonus, EngineBonus;
  Data_manager* data = nullptr;

  void reDrawBonuses();
  void Init(Data_manager& dm);
  void awake() override;
  void on_enable() override;
  void on_destroy() override;

 private:
  eng::ScopedConnection loaded_;
};

class Menu : public eng::Component {
 public:
  static Menu* Instance;

  eng::Handle<StoreBase> Store;
  eng::Handle<eng::GameObject> workshop, Garage, paintColor, PerfomanceTrainPanel, RepairPanel;
  eng::Handle<Train_color> train_Color;
  eng::Handle<Upgrade_window> upgrade_window_src;
  eng::Handle<NewTrainTimer> newTrainTimer;
  eng::Handle<SliderAdd> AllHealthSlider;
  eng::Handle<eng::Text> AllRepairCost_t;
  eng::Handle<eng::Button> MoneyRepair, AdsRepair;
  std::array<eng::Handle<item_detail_upgrade>, 6> upgrades;  // fuel, engine, filter, water, sand, wheels
  std::array<eng::Handle<SliderAdd>, 6> infos;               // engine, fuel, water, sand, filter, wheels
  eng::Handle<eng::Text> level_text, nameTrain;
  eng::Handle<eng::Image> iconTrain, x2Train;
  std::vector<eng::Handle<eng::Text>> Soft, Hard, Blueprint;
  std::string PrivacyURL, RulesURL;
  TD_cheker* transferData_cheker = nullptr;
  TransferData* transferData = nullptr;
  Data_manager* data = nullptr;
  eng::Handle<Train_controller> Last_controller;
  eng::Handle<Select_locomotive> Select_Locomotive;
  bool isTutorial = true;
  eng::RoutineHandle x2TrainCorutine;
  std::vector<int32_t> free_buttons;
  int32_t AllRepairCost = 0;
  int32_t CostRepairWater = 0, CostRepairSand = 0, CostRepairFuel = 0, CostRepairEngine = 0, CostRepairFilter = 0,
          CostRepairWheels = 0;

  void start() override;
  void on_destroy() override;
  void Init(Data_manager& dm);
  void UpdateMoney();

  void goGarage();
  void goWorkshop();
  void goPaintColor();
  void goStore();
  void goSettings();
  void goMap();
  void selectLastTrain();
  void OpenPrivacy();
  void OpenRules();

  void calcSpecTrain(Train_controller* controller);
  void UpdataUpgrade(bool SelectFreeButton);
  void updateDataButton();
  void repairEngine(bool free);
  void buyFilter(bool free);
  void buySand(bool free);
  void buyFuel(bool free);
  void buyWater(bool free);
  void repairWheels(bool free);
  void RepairAll(bool free);
  void RepairAllSilver();
  void RepairAllAds();
  void OpenRepairWindow();
  void CloseRepairWindow();

  void UpPointADSbuttonUpgrade(eng::Button* b);
  void UpPointADSbuttonNewTrain(eng::Button* b);

  // Developer builds only (the builder adds their buttons only then).
  void DublAds();
  void openAllinEditor();
  void deleteAllSettings();

 private:
  void payRepair(int32_t price, bool free);
  void reportAdsNotAvailable(const std::string& placement);
  eng::Routine ShowX2Later();
  eng::ScopedConnection bank_, loaded_, language_;
};

}  // namespace rh
