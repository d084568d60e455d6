#pragma once
// The loading clock of one car: counts the seconds since the car stood open (up), shows them as
// "mm:ss" and on a dial, and splits the car's time T into three reward zones: finishing by the
// end of zone 0 pays gold, by the end of zone 1 silver, later nothing. Zone 2's end also ends
// the count. The driver starts it per car (`Init`) and asks `getZone` when the car is full.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {
class Text;
}

namespace rh {

class Arrow_indicator;
class DrawBank;

class CargoLoadTimer : public eng::Component {
 public:
  struct RewardTimeZone {
    eng::Vec2 zone;  // (start, end) as shares of the car's time; the zone test reads the end
    float silverRewardPercent = 0;
    float GoldRewardPercent = 0;
  };
  using RewardTextTemplate = std::function<eng::GameObject*(eng::GameObject* parent)>;

  eng::Handle<Arrow_indicator> ArrowTimer;
  eng::Handle<eng::Text> TimerText, SilverText, GoldText;
  int32_t seconds = 120;
  int32_t secondsLeft = 0;  // seconds elapsed (it counts up)
  std::array<RewardTimeZone, 3> zones{};
  int32_t minSilver = 0, minGold = 0, maxSilver = 0, maxGold = 0;
  RewardTextTemplate silverRewardText, goldRewardText;
  eng::Handle<DrawBank> bank;
  int32_t elapsed = 0;  // the elapsed time shown, whole seconds
  int32_t gold = 0, silver = 0;
  eng::Handle<eng::GameObject> go;  // the last flying reward text

  // Starts the count for a car of `sec` seconds with the mission's silver and gold bases.
  void Init(int32_t sec, int32_t s, int32_t g);
  int getZone() const;
  int getTimeZoneRewardSilver() const;
  int getTimeZoneRewardGold() const;
  void spawnRewardText();
  void stop();

  // "mm:ss" of whole seconds (minutes beyond 59 carry into hours, which are not shown).
  static std::string mmss(int32_t total_seconds);
  // min when v < min, v while below max, else max.
  static int32_t clampReward(int32_t v, int32_t min, int32_t max);

 private:
  eng::Routine counting();
  eng::RoutineHandle counting_;
};

}  // namespace rh
