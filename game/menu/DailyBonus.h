#pragma once
// The daily bonus: a calendar of days driven by the player record's streak. The first start of
// a new day in a streak opens the calendar with the day reached marked; its give button pays
// that day's bonus once, then goes unusable and the calendar closes. A missed day restarts the
// streak. The same start-up sends three weekly events to the metrics service.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/selectable.h"

namespace rh {

class Data_manager;

class DailyBonusButton : public eng::Component {
 public:
  enum class BonusButtonState { Close, Prev, Current };
  int32_t SandBonus = 0, WaterBonus = 0, EngineBonus = 0, Gold = 0, Silver = 0, blueprint = 0;
  std::vector<eng::Handle<eng::GameObject>> CurrentDayObjs, PrevDayObjs;

  void setState(BonusButtonState s);
  // Adds the day's bonus to the player record and saves.
  void ApplyBonus();
};

class DailyBonus : public eng::Component {
 public:
  eng::Handle<eng::GameObject> panel;
  std::vector<eng::Handle<DailyBonusButton>> Bonuses;
  eng::Handle<eng::Button> GiveButton;
  Data_manager* data = nullptr;

  void start() override;
  void Init(Data_manager& dm);
  void CloseDailyBonusPanel();
  // The give button: the marked day's bonus, once.
  void Give();
  bool paid() const { return paid_; }
  int32_t markedDay() const { return marked_; }

 private:
  eng::ScopedConnection loaded_;
  int32_t marked_ = -1;
  bool paid_ = false;
};

}  // namespace rh
