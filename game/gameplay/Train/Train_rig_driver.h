#pragma once
// The developer scene "TrainRig": on its first frame it builds the rig (the current locomotive
// of the hand-off record with its cars, else two full cars of car 0), points the camera at the
// locomotive, draws the track, and drives with Input_controller plus the valve keys (Z sand,
// X water, each opening or closing its valve) and the horn (H). A readout shows speed,
// position, temperature, tanks and wheels, and the same line is logged every second:
//   "TrainRig t=12 x=105.3 v=34.6 km/h T=52.1 fuel=480 water=300 sand=300 wheels=96 state=0 slide=0.0"
#include "engine/core/object.h"
#include "game/gameplay/Train/Train_rig.h"

namespace eng {
class Text;
class FollowCamera;
}  // namespace eng

namespace rh {

class Train_rig_driver : public eng::Component {
 public:
  eng::Handle<eng::FollowCamera> camera;
  eng::Handle<eng::Text> readout;
  Train_rig rig;

  void start() override;
  void update() override;

 private:
  void drawTrack();
  std::string line() const;
  double nextLog_ = 1;
};

}  // namespace rh
