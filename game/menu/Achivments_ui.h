#pragma once
// The achievements board: three tabs (regions, stations of the unlocked regions, employers),
// each a list of rows (icon, name, bar, number) sorted from the highest value down.
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace rh {

class Data_manager;

class item_achivments : public eng::Component {
 public:
  eng::Handle<eng::Image> icon;
  eng::Handle<eng::Text> Name, progress_percent;
  eng::Handle<eng::Slider> progress_slider;
};

class Achivments_ui : public eng::Component {
 public:
  eng::Handle<eng::GameObject> window;
  Data_manager* data = nullptr;
  eng::Handle<eng::GameObject> Container;
  // Makes one row from the scene's template under the container.
  std::function<item_achivments*(eng::GameObject* container)> rowTemplate;
  std::string button_normal, Left_button_selected, middle_button_selected, right_button_selected;
  eng::Handle<eng::Image> Left_button_image, Middle_button_image, Right_button_image;
  eng::Color ButtonOnColor{1, 1, 1, 1}, ButtonOffColor{0.6f, 0.64f, 0.7f, 1};
  eng::Handle<eng::Image> LeftbuttonImg, MiddleButtonImg, RightButtonImg;
  eng::Handle<eng::Text> LeftButtonText, MiddleButtonText, RightButtonText;
  // Icons for records that name none (station buildings).
  std::string fallbackBroken, fallbackNormal, fallbackEmployer;

  void Open();
  void Close();
  void DrawRegionItems();
  void DrawStantionItems();
  void DrawEmplayerItems();
  void coloredButton(eng::Image* onButton);
  void clearTab(eng::GameObject* parent);
  int shownTab() const { return tab_; }

 private:
  item_achivments* row(const std::string& icon, const std::string& name, float share, const std::string& number);
  int tab_ = 0;
};

}  // namespace rh
