#pragma once
// One card of the mission board.
#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/Data_manager/types/Mission_data_sm.h"

namespace rh {

class Data_manager;

class Mission_list_item : public eng::Component {
 public:
  Mission_data_sm mission;
  bool isFire = false;
  eng::Handle<eng::GameObject> panel_info;
  eng::Handle<eng::GameObject> FirePanel;
  eng::Handle<eng::Button> fireButton;
  int heightNormal = 300;
  int heightFire = 300;
  eng::Handle<eng::Image> BG_panel_image;
  std::string normal, Selected, Fire, FireSelected;
  eng::Handle<eng::GameObject> Selected_icon;
  eng::Handle<eng::Button> button;
  eng::Handle<eng::GameObject> comerce_panel, non_comerce_panel;
  std::string cargo_text_default = "Map_cargo_line";
  eng::Handle<eng::Text> em_Name;
  eng::Handle<eng::Image> em_Avatar;
  eng::Handle<eng::Text> em_rep;
  eng::Handle<eng::Slider> em_slider;
  eng::Handle<eng::Text> cargo, description, path_from, path_to;
  eng::Handle<eng::Text> reward_soft, reward_hard, reward_rep, reward_rem, reward_blueprint, reward_percent;
  eng::Handle<eng::RectTransform> RT;
  eng::Vec2 vector2{0, 0};
  eng::Handle<eng::VerticalLayoutGroup> verticalLayoutGroup;

  void setData(const Mission_data_sm& m, Data_manager& data, bool commerce, eng::VerticalLayoutGroup* layout);
  void setSelected();
  void setDeselected();
  // Asks for the advert that lifts the urgent mission's lock.
  void unlock();
  // What the advert's reward does (also run by tests).
  void unlockReward();

  // "+" and the whole part of a number (0 for a value that is not finite).
  static std::string plusWhole(float v);
  // The amount of the cargo line: percent × capacity × 10 with two decimals and a point.
  static std::string cargoAmount(float percent, float capacity);
  // The employer bonus: (k − 1) as a whole percentage.
  static std::string bonusPercent(float k);

 private:
  void setHeight(int h);
};

}  // namespace rh
