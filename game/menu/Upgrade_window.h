#pragma once
// The upgrade window of the workshop: current, next and top level of one part with bars and
// the price (silver and a blueprint); for the free row also an upgrade after an advert. And
// the holder of the six rows that marks or clears their free flags.
#include <array>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace rh {

class Menu;
class Data_manager;
class TransferData;
class item_detail_upgrade;
struct Train_data_sm;

class UpgradeBtnFree : public eng::Component {
 public:
  static UpgradeBtnFree* Instance;
  std::vector<eng::Handle<item_detail_upgrade>> buttons;
  bool isSetFree = false;

  void awake() override;
  void on_destroy() override;
  void setFreeAll(bool act);
  void selectButtonFree();
};

class Upgrade_window : public eng::Component {
 public:
  eng::Handle<eng::GameObject> panel;
  std::string levels_text, curLevel_text, NextLevel_text;  // templates (the last two are term keys)
  eng::Handle<eng::Image> Icon;
  eng::Handle<eng::Text> title, levels, curLevel, nextLevel, silver_cost;
  eng::Handle<eng::Slider> curSlider, nextSlider;
  eng::Handle<eng::Button> BuySilver_btn, BuyADS_btn;
  std::array<eng::Handle<eng::GameObject>, 6> Description_detail;  // engine, fuel, water, sand, filter, wheels
  Data_manager* data = nullptr;
  TransferData* transferData = nullptr;
  Menu* menu = nullptr;
  Train_data_sm* T = nullptr;
  eng::Handle<item_detail_upgrade> Detail;
  int current_level = 0, next_level = 0, max_level = 0;
  bool freeAvaible = false;
  bool UpgradeExecuted = false;

  void Init(Menu& m);
  void openUpgrade(item_detail_upgrade* d, bool free);
  void BuySilver(bool free);
  void BuyADS();
  void closeUpgrade();
  void on_enable() override;
  void on_disable() override;

 private:
  void drawTexts();
  void setPayButtons(bool possible);
  eng::ScopedConnection language_;
};

}  // namespace rh
