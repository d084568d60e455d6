#pragma once
// The garage store: tabs of tiles offering money, blueprints, boosters, a crew skin, a
// locomotive or the horn for a rewarded advert, and boosters for gold; the offer card of a
// locomotive not owned yet; the blueprint offer; the horn gate; the attention badges; and the
// gates that disable a tile once its item is owned.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/selectable.h"

namespace rh {

class Data_manager;

class StoreBase : public eng::Component {
 public:
  struct tab {
    std::string name;
    eng::Handle<eng::GameObject> NormalButton, SelectedButton, Panel;
    std::vector<eng::Handle<eng::GameObject>> items;
    bool ignore = false, DontUpdate = false;
  };
  eng::Handle<eng::GameObject> window;
  std::vector<tab> tabs;
  int32_t OpenTab = 0;
  int32_t currentTab = 0;
  eng::Event<const std::string&> onTrainOpen;
  eng::Event<> onTrainOpenWithoutName;
  eng::Event<> onOpenGudok;
  // Redraws the tiles' own gates (owned locomotives and skins); set by the scene.
  std::function<void()> redrawTiles;

  void Open();
  void Close();
  bool isShown() const;

  void onAdsSilver(int count);
  void onAdsGold(int count);
  void onAdsBlueprint(int count);
  void onAdsEngineBonus(int count);
  void onAdsWaterBonus(int count);
  void onAdsSandBonus(int count);
  void onAdsCrew(int id);
  void onAdsTrain(int id);
  void OpenGudok();
  void PayOnGoldEngineBonus(int cost);
  void PayOnGoldWaterBonus(int cost);
  void PayOnGoldSandBonus(int cost);

  void HideAllPanels();
  void showAllPanels();
  void setPanel(int t);

 private:
  void rewarded(const std::string& placement, std::function<void(Data_manager&)> reward);
  void payGold(int cost, int32_t& count);
  void refresh();
};

class Offer_blueprint : public eng::Component {
 public:
  eng::Handle<eng::GameObject> offer_object;
  int32_t CountRace = 2;
  int32_t CountBlueprint = 1;
  void redraw();
  void getBlueprint();
};

class Gudok_check : public eng::Component {
 public:
  eng::Handle<eng::GameObject> offer_object;
  eng::Handle<eng::Button> button;
  bool invert = false, onlyDataCheck = false, oneCheck = false, WhileRun = false;
  void awake() override;
  void redraw();
  void enableObject();
  void disableObject(bool immortal);

 private:
  eng::Routine Poll();
};

class Offers : public eng::Component {
 public:
  struct offer {
    std::string name;
    eng::Handle<eng::GameObject> Object;
    int32_t id_Train = 0;
    float percent_show = 1;
  };
  std::vector<offer> offers_list;
  bool ifGudokOpen = true;
  eng::Handle<eng::GameObject> LayoutGroup;
  eng::Handle<Offer_blueprint> blueprint;
  eng::Handle<Gudok_check> Gudok;
  Data_manager* data = nullptr;

  void awake() override;
  void on_enable() override;
  void redraw();
  void hideAllOffers();
  // The "ru" rule: system language Russian or Belarusian and the current language "ru".
  static bool ruRule();

 private:
  eng::ScopedConnection loaded_;
};

// Shared by the two badges: punches of the component's scale after a random delay.
struct Badge_pulse {
  eng::Vec2 TimeBetweenNotify{1, 3};
  eng::Vec2 Scale{0.15f, 0.15f};
  float ScaleTime = 1;
  int32_t Count = 2;
  int32_t AllCount = 2;
  bool anim = false;
  int32_t allCountInt = 0;
};

class NotifyFree : public eng::Component {
 public:
  eng::Handle<StoreBase> Store;
  eng::Handle<eng::GameObject> RoundNotify;
  Badge_pulse pulse;
  int32_t OpenTab = 0;
  bool OffAmin = false;
  Data_manager* data = nullptr;
  void awake() override;
  void on_enable() override;
  void Init(Data_manager& dm);

 private:
  eng::Routine Poll();
  eng::RoutineHandle poll_;
  eng::ScopedConnection loaded_;
  bool enabledOnce_ = false;
};

class NotifyPainter : public eng::Component {
 public:
  Badge_pulse pulse;
  Data_manager* data = nullptr;
  void awake() override;
  void on_enable() override;
  void Init(Data_manager& dm);

 private:
  eng::Routine Poll();
  eng::RoutineHandle poll_;
  eng::ScopedConnection loaded_;
};

// Disables a shop tile once its locomotive (train) or crew skin (crew) is owned.
class CheckOwned : public eng::Component {
 public:
  enum class Kind { train, crew };
  Kind kind = Kind::train;
  int32_t id = 0;
  eng::Handle<eng::Button> button;
  eng::Handle<eng::GameObject> Object;
  bool isPayed = false;
  bool isLock = false;
  void on_enable() override;
  void redraw();
  void LockButton(bool on) { isLock = on; }
  void disableButton();
  void enableButton();

 private:
  bool owned() const;
};
using CheckTrainOpen = CheckOwned;
using CheckCrewOpen = CheckOwned;

// One punch sequence of `obj`'s scale (used by the badges).
eng::Routine badge_pulse_routine(eng::GameObject* obj, Badge_pulse* p);

}  // namespace rh
