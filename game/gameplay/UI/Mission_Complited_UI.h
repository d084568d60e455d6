#pragma once
// The mission result screen. The station menu shows it when the train has stopped at the
// route's last station: it rates the drive (the train's condition and the share of the drive
// kept below the recommended speed), pays the mission's rewards with the quality bonus and the
// add-on reward, adds station, region, employer and crew progress, may open the next region,
// reports "level_finish", draws the speed graph and offers the doubled reward for a rewarded
// advert. Its three buttons lead to the garage, the workshop or the map.
//
// Paid once, saved at once: the first ShowMenu of a run pays and writes the finished run to disk
// in one flush of the stored settings (the payment, the finish as the current station, the
// scene "Menu" and the deleted restart point together), so a crash leaves either the run with
// its restart point or the paid result without it. A second ShowMenu in the same run shows the
// screen and pays nothing. The doubled reward is saved as soon as it is paid.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/gameplay/UI/GraphRenderUI.h"
#include "game/gameplay/UI/Status_text.h"

namespace eng {
class Text;
class Image;
class Slider;
class Button;
class RectTransform;
class AudioSource;
}  // namespace eng

namespace rh {

class SpeedLimiter;
class SliderAdd;
class Train_controller;
class TransferData;
class Data_manager;

class Mission_Complited_UI : public eng::Component {
 public:
  static Mission_Complited_UI* Instance;

  // The jingle played at the end ("audio/win_jingle.ogg" in the content pack; missing: silent).
  static constexpr const char* kWinClip = "win_jingle";

  // --- scene references ---
  // The result panel that ShowMenu shows (the component itself stays on an active object, so
  // that Instance is set before the panel is first shown); empty: the component's own object.
  eng::Handle<eng::GameObject> screen;
  eng::Handle<SpeedLimiter> speedLimiter;
  eng::Handle<eng::RectTransform> panelGraph;
  eng::Handle<GraphRenderUI> graphTrain, graphRecomendation, graphFail;
  float lineWidth = 2.0f;
  eng::Handle<eng::Slider> Heals_train_slider;
  eng::Handle<eng::Text> Heals_train_text;
  eng::Handle<eng::Image> TrainHealsSliderFill;
  eng::Color TrainHeals100Color{0.36f, 0.74f, 0.35f, 1.0f};
  eng::Color TrainHeals0Color{0.86f, 0.27f, 0.22f, 1.0f};
  eng::Handle<eng::Image> Stantion_build, Stantion2_build;
  eng::Handle<eng::Text> Stantion_name, Stantion2_name;
  eng::Handle<SliderAdd> Stantion_progress_slider, Stantion2_progress_slider;
  eng::Handle<eng::Image> Region_icon, Region2_icon;
  eng::Handle<eng::Text> Region_name, Region2_name;
  eng::Handle<SliderAdd> Region_progress_slider, Region2_progress_slider;
  eng::Handle<eng::GameObject> Region_new_panel, Region2_new_panel, Region_go, Region2_go;
  eng::Handle<eng::GameObject> silver_panel, gold_panel, rep_panel, blueprint_panel, silver_bonus_panel,
      rep_bonus_panel;
  eng::Handle<eng::Text> silver_general, gold_general, rep_general, blueprint_general, silver_add, silver_bonus,
      rep_bonus;
  eng::Handle<eng::GameObject> addSilverIcon;
  eng::Handle<eng::Text> QualityRace_text;
  eng::Handle<eng::GameObject> QualityRace_panel;
  std::vector<Stantion_ui_status_text> statuses;
  eng::Handle<eng::Button> Reward_2x_button;
  eng::Handle<eng::AudioSource> WinSound;
  // Raised by ShowMenu with tutorial_slide_id.
  eng::Event<int> missionComplete;

  // --- own values ---
  float cutDist = 50.0f;
  int32_t tutorial_slide_id = 31;
  // The speed limiter's own lists (cut in place when the graph is drawn); null until then.
  std::vector<eng::Vec2>* statTrain = nullptr;
  std::vector<eng::Vec2>* statRecomendation = nullptr;
  float QualityRace = 0.0f;
  float silverReward = 0.0f;
  float silverRewardAdd = 0.0f;
  float silverRewardBonus = 0.0f;
  float goldReward = 0.0f;
  float blueprintReward = 0.0f;

  // --- found at run time ---
  eng::Handle<TransferData> transferData;
  Data_manager* data = nullptr;
  Train_controller* Train = nullptr;

  // The rating window's call; false when it failed (no rating window in the scene). Tests
  // replace it.
  std::function<bool()> reviewWindow;
  // Asks for the rewarded advert "reward_2x" and calls `reward` when it is granted (the ads
  // wrapper's ShowRewardAd with this screen as the owner). Tests replace it.
  std::function<void(std::function<void()> reward)> showRewardAd;

  // --- interface ---
  // Shows the result and, the first time in a run, pays and saves it.
  void ShowMenu();
  void calcParams();
  void saveData();
  // The double-reward button.
  void reward_2x();
  // Pointer release on the double-reward button.
  void UpPointADSbuttonRewsrd2x(eng::Button* btn);
  void GoGarage();
  void GoWorkhop();
  void GoMap();

  // The samples the result reads: the speed limiter's lists once the graph took them.
  const std::vector<eng::Vec2>& trainSamples() const;
  const std::vector<eng::Vec2>& recomendSamples() const;
  // Builds the three graphs from the samples as they stand (the graph routine's second step).
  void rebuildGraphs();

  // The graph's cut: from the end, every sample beyond (last x - cutDist), never the first;
  // then leading samples below x = cutDist while more than one is left. Fewer than two samples
  // stay as they are.
  static void cutSamples(std::vector<eng::Vec2>& v, float cutDist);
  // The scale that fits both lists into `panel` (width, height) at 99 %: a span of zero scales
  // by 0; non-finite samples are left out; with no finite sample both factors are 0.
  static Graph_scale graphScale(const std::vector<eng::Vec2>& a, const std::vector<eng::Vec2>& b, eng::Vec2 panel);

  // Whether this run's result has been paid.
  bool isPaid() const { return paid_; }
  bool isDoubled() const { return doubled_; }

  void awake() override;
  void on_destroy() override;

 private:
  void drawGraph();
  eng::Routine drawGraphLater();
  void leave(const std::string& scene, int activeMenu);
  void commitFinish();
  void payDouble();
  void playWinSound();

  std::vector<eng::Vec2> noSamples_;
  eng::RoutineHandle graphRoutine_;
  bool paid_ = false;
  bool doubled_ = false;
  bool regionsDiffer_ = false;
};

}  // namespace rh
