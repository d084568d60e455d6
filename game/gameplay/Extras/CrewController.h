#pragma once
// The crew's perks in the run's driving screen. An automatic perk that fires, and a button perk
// the player uses, sends a small icon flying into a centred row of active-perk icons
// (`LayoutHorizontalGroupAnimate`); a lasting perk's icon stays until its perk ends, a momentary
// one leaves after 1 s. A button perk that fires slides its button panel into view for
// `TimeOutPerks` seconds; pressing it applies the perk. The crew window shows the driver's or
// the mechanic's avatar, progress and perk rows (the garage's `PerkItemList`) and stops the
// game while open.
//
// The controller listens to the perk events for its own lifetime only: a controller of a run
// that has ended hears nothing more.
#include <functional>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "game/Data_manager/types/Crew/Crew_enums.h"
#include "game/Data_manager/types/Crew/Crew_perks_data_sm.h"

namespace rh {

class Data_manager;
class SliderAdd;
class BestFitGroup;
class PerkItemList;
class Train_controller;

// The animated row of perk icons, centred on 0: the oldest at the right end, new ones join at
// the left.
class LayoutHorizontalGroupAnimate : public eng::Component {
 public:
  float space = 5;
  float Duration = 0.3f;
  std::vector<eng::Handle<eng::GameObject>> rects;  // oldest first
  float width = 0;

  void Add(eng::GameObject* rect, bool momentary);
  void Remove(eng::GameObject* rect);
  float getNewPositionX() const;
  // The anchored x the icon at index i (0 = oldest) is laid out to.
  float slotX(size_t i) const;

 private:
  void layout();
  eng::Routine RemoveLater(eng::Handle<eng::GameObject> rect);
};

// One flying icon.
class PerkAnimItem : public eng::Component {
 public:
  eng::Handle<eng::Image> panel, icon;
  Perk_Type type = Perk_Type::Afterburner;
  eng::Handle<eng::GameObject> rect;
  eng::Handle<LayoutHorizontalGroupAnimate> group;

  void remove();
};

// One button perk's panel; slides in (local x 0) and out (local x 600).
class PerkNotificationItem : public eng::Component {
 public:
  eng::Handle<eng::Image> Avatar;
  eng::Handle<eng::GameObject> Panel;
  Perk_Type type = Perk_Type::DegressHeatEngine;
  float Duration = 0.3f;
  eng::Event<Perk_Type> onClick;
  bool isInit = false;

  void Click();
  void Show();
  void Hide();
  void slideTo(float x);
};

class CrewController : public eng::Component {
 public:
  eng::Handle<eng::GameObject> window;
  eng::Handle<eng::Image> Avatar;
  eng::Handle<SliderAdd> progress;
  std::vector<eng::Handle<PerkNotificationItem>> PerksPanels;
  std::vector<eng::Handle<PerkItemList>> Perks;
  eng::Handle<eng::GameObject> DriverPanel, MechanicPanel;
  // Makes one flying icon (its panel and icon) under the parent: the icon template.
  std::function<PerkAnimItem*(eng::GameObject* parent)> iconTemplate;
  std::vector<eng::Handle<PerkAnimItem>> CurrentPerkItems;
  eng::Handle<eng::GameObject> LayoutPerkList;
  eng::Handle<eng::GameObject> StartPosition, StartPosition2;
  eng::Handle<eng::GameObject> MiddlePosition;  // not read
  eng::Handle<LayoutHorizontalGroupAnimate> Group;
  eng::Color DisabledColor{0.35f, 0.37f, 0.42f, 1};
  float TimeOutPerks = 5;
  float Duration = 0.3f;
  float kFontSizer = 100;  // not read
  eng::Handle<BestFitGroup> bestFitGroup;
  Data_manager* data = nullptr;
  // The icon's flying sound (the run's effect sound, at the player's sound volume); empty: none.
  std::function<void(float volume)> playSound;

  void start() override;
  void on_destroy() override;

  void Init(Data_manager& dm);
  void PerkActive(Crew_perks_data_sm::PerkItem& perk);
  void PerkDeactive(Crew_perks_data_sm::PerkItem& perk);
  void Apply(Perk_Type type);
  void OpenWindow(int kind);
  void CloseWindow();

  // The effect of a used button perk.
  void perkApplay(Crew_perks_data_sm::PerkItem& perk);
  // WaterSandFulling: v percent of the tanks' volumes shared by their free space.
  static void refillWaterSand(Train_controller& train, float v);

 private:
  void setPanels(const Crew_perks_data_sm::PerkItem& perk, bool show);
  void addAnim(const Crew_perks_data_sm::PerkItem& perk, eng::GameObject* start);
  eng::Routine HideLater(eng::Handle<PerkNotificationItem> panel);
  eng::ScopedConnection on_, off_, loaded_;
  std::vector<eng::ScopedConnection> clicks_;
  std::vector<eng::RoutineHandle> hideRoutines_;
  bool inited_ = false;
};

}  // namespace rh
