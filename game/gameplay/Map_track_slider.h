#pragma once
// The route progress bar of the driving screen: a slider whose value follows the locomotive's x,
// one flag per intermediate station (what the station is for the running mission; cleared 50
// units before it is reached) and a small enter-station panel with the station's name, shown
// while the locomotive stands slowly in a station zone (the right-hand variant in the route's
// first half, the left-hand one after).
//
// The track generator sets it up once (StartNum, setSlider) after the line is built; before that,
// or after a failed generation, the bar does nothing. The update routine waits in game time:
// 1 / countUpdate seconds between passes, every frame when countUpdate is 0 or less.
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/map/Stantion_data.h"

namespace eng {
class RectTransform;
class Slider;
class Text;
}  // namespace eng

namespace rh {

// One flag of the bar: 0 commerce mission start, 1 other mission start, 2 add-on start, any
// other value (3: passed) hides all three markers.
class Map_slider_stantion : public eng::Component {
 public:
  eng::Handle<eng::GameObject> comerceFlag, nonComerceFlag, ADMissionFlag;
  int shown = -1;  // the last setFlag value (-1: the template's markers)

  void setFlag(int flag);
};

class Map_track_slider : public eng::Component {
 public:
  struct Stantion_dist {
    float dist = 0;  // the station's x relative to the route's first station
    Stantion_data data;
    eng::Handle<Map_slider_stantion> flag;
  };

  // --- scene-set ---
  eng::Handle<eng::Slider> slider;
  eng::Handle<eng::RectTransform> FillRect;
  eng::Handle<eng::GameObject> Enter_stantion_panel_toRight, Enter_stantion_panel_toLeft;
  eng::Handle<eng::Text> NameStantion_toRight_text, NameStantion_toLeft_text;
  // Makes one flag under the given holder (the flag template).
  std::function<Map_slider_stantion*(eng::GameObject* parent)> stantion_image;
  eng::Handle<eng::GameObject> parent_dots;
  float countUpdate = 1;  // passes per second of game time; 0 or less: every frame
  // --- set by the train's assembly (found from the live locomotive when empty) ---
  eng::Handle<eng::GameObject> Train;
  // --- set by the generator ---
  int StartNum = 0;

  // --- built by setSlider ---
  std::vector<float> stantions;
  std::vector<float> positions;  // the x positions as handed over (the scenery reads them)
  std::vector<Stantion_dist> stantions_data;
  float delta = 0, StartPos = 0;
  eng::Handle<eng::RectTransform> rectTransform;
  float maxValue = 0;  // the slider's maximum (also without a slider)
  float value = 0;     // the slider's value (also without a slider)

  // --- progress and the enter-station panel ---
  int NextStantion = 0;
  float dist_flag_off = -50;
  bool isShow = false;
  int last_num = -1;
  std::string last_name;

  void start() override;

  // `st`: the x of every station in route order (the first is the generator's start position),
  // `width` the last of them; `stations` the route's records.
  void setSlider(float width, const std::vector<float>& st, const std::vector<Stantion_data>& stations);
  bool isSetUp() const { return setUp_; }

  void showEnterStantionPanel(int num, const std::string& name);
  void hideEnterStantionPanle();

  float getPositionNextStantion() const;
  float getPositionPrevStantion() const;
  float getDistanceToNextStantion(float terget) const;
  float getDistanceToPrevStantion(float terget) const;

  // One pass of the update routine (tests call it directly).
  void updateStep();
  // The panel the last pass showed: 1 right-hand, -1 left-hand, 0 none.
  int shownPanel() const { return shownPanel_; }

 private:
  eng::Routine UpdateRoutine();
  void showPanel();
  float fillWidth() const;
  bool setUp_ = false;
  int shownPanel_ = 0;
  eng::RoutineHandle routine_;
};

}  // namespace rh
