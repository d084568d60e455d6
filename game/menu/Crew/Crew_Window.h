#pragma once
// The crew window: one crew member (driver or mechanic) with avatar, progress, the clothes of
// the chosen skin, the member's perks and three training buttons; the small crew bar of the
// garage; and one perk row (also used by the crew panel of a run).
#include <cstdint>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/Data_manager/types/Crew/Crew_enums.h"

namespace rh {

class Data_manager;
class SliderAdd;
class BestFitGroup;
struct Crew_person_data_sm;

class CrewClotheItem : public eng::Component {
 public:
  eng::Handle<eng::Image> Icon, Panel, Cursor;
  eng::Handle<eng::Text> Cost;
  eng::Handle<eng::Button> button;
};

class PerkItemList : public eng::Component {
 public:
  eng::Handle<eng::Image> Panel, Icon;
  eng::Handle<eng::Text> Description, Percent;
  eng::Handle<eng::GameObject> LockText;
  Crew_type Type_crewer = Crew_type::Driver;
  Perk_Type Type = Perk_Type::Afterburner;

  void Init(Data_manager& dm, eng::Color disabled);
};

class CrewItemBar : public eng::Component {
 public:
  eng::Handle<eng::GameObject> typeDriver, typeMechanic;
  eng::Handle<eng::Image> Avatar;
  eng::Handle<SliderAdd> Progress;
  Crew_type Type = Crew_type::Driver;
  Data_manager* data = nullptr;

  void start() override;
  void Init(Data_manager& dm);
  void draw();

 private:
  eng::ScopedConnection loaded_, skin_, progress_;
};

class Crew_Window : public eng::Component {
 public:
  eng::Handle<eng::GameObject> window;
  eng::Handle<eng::Image> Avatar;
  eng::Handle<eng::GameObject> TypeDriver, TypeMechanic;
  eng::Handle<SliderAdd> Skill_level;
  std::vector<eng::Handle<CrewClotheItem>> ClothesList;
  std::vector<eng::Handle<PerkItemList>> PerksList;
  eng::Color DisabledColor{0.35f, 0.37f, 0.42f, 1};
  int32_t GoldLerningCost = 100, GoldLerningPercent = 50;
  eng::Handle<eng::Text> GoldLerningCostText, GoldLerningPercentText;
  eng::Handle<eng::Button> GoldLerningButton;
  int32_t SilverLerningCost = 100, SilverLerningPercent = 50;
  eng::Handle<eng::Text> SilverLerningCostText, SilverLerningPercentText;
  eng::Handle<eng::Button> SilverLerningButton;
  int32_t AdsLerningPercent = 50;
  eng::Handle<eng::Text> AdsLerningPercentText;
  eng::Handle<eng::Button> AdsLerningButton;
  eng::Handle<BestFitGroup> bestFitGroup;
  Data_manager* data = nullptr;
  Crew_person_data_sm* Crewer = nullptr;

  void OpenWindow(int type);
  void OpenWindow(Crew_type type);
  void closeWindow();
  void GoldLerning();
  void SilverLerning();
  void AdsLerning();
  void Lerning(float percent);
  void nextSkin();
  void prewSkin();
  void SelectClothe(int id);
  // An id outside the skin's clothes does nothing (logged); owned clothes are selected, not
  // paid for again.
  void BuyClothe(int id);

 private:
  void stepSkin(int step);
  void redrawMoney();
};

}  // namespace rh
