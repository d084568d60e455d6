#pragma once
// The cab's speed-limit panel. Walks the track generator's zone list as the locomotive moves
// (one zone a frame at most, both ways), shows the current and the next limit and the distance
// to the next zone, and one of three signs: speed up, fine, slow down, with a tolerance of
// `deltaActiovation` km/h before leaving "fine" and a crossing of the limit itself before
// coming back to it. Every `distStatistic` units forward it samples the locomotive's speed and
// the limit, for the mission result's graph.
//
// `Init(zones, train)` keeps an earlier value for a missing argument; an empty zone list counts
// as missing. Without cars the panel hides and the limiter stays idle until a later `Init`
// finds cars.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/gameplay/Generator_random_location/Track_planner.h"
#include "game/gameplay/UI/Cab_train.h"

namespace eng {
class Text;
}

namespace rh {

class Train_controller;

class SpeedLimiter : public eng::Component {
 public:
  enum class flag { up = 0, norm = 1, down = 2 };

  static SpeedLimiter* Instance;

  eng::Handle<eng::Text> TargetSpeed, NextSpeed, distNextSpeed;
  eng::Handle<eng::GameObject> upSpeed, downSpeed, okSpeed, panel;
  float deltaActiovation = 5.0f;
  // A copy of the generator's prepared list (it does not change after it is handed over).
  std::vector<speed_zone> zones;
  int current_zone = 0;
  Cab_ref Train;
  bool isInit = false;
  std::vector<eng::Vec2> statTrain, statRecomendation;
  float distStatistic = 10.0f;
  float lastPos = 0.0f;
  float LastDist = 0.0f;
  float dist = 0.0f;

  void awake() override;
  void on_destroy() override;
  void Init(const std::vector<speed_zone>* zoneList, Cab_train* train);
  // The track generator's call: the locomotive through its cab view.
  void Init(const std::vector<speed_zone>* zoneList, Train_controller* train);
  void setFlag(flag f);
  void setFlag(int f);
  void updateTargetSpeed();
  void distNextLimitZone(float x);
  void statistic_update(float x, float v);
  void update() override;

  // Whole km/h, rounded half to even, as the panel shows them ("60", "-3").
  static std::string rounded(float v);

 private:
  bool shown(const eng::Handle<eng::GameObject>& o) const;
};

}  // namespace rh
