#pragma once
// The paint window: red, green and blue sliders preview a body or smoke colour live on the
// locomotive model shown; paying the paint price in gold keeps it; leaving unpaid restores the
// stored colour; the standard colours come back for free.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace rh {

class Select_locomotive;
class Train_controller;
struct Train_data_sm;

class Train_color : public eng::Component {
 public:
  eng::Handle<eng::GameObject> generalPanel, ModeButtons, Title, TitleSmoke, TitleTrain, Dialog;
  eng::Handle<eng::GameObject> Editor;  // the sliders and the pay button
  eng::Handle<Select_locomotive> select_Locomotive;
  eng::Handle<Train_controller> train_Controller;  // the display locomotive shown
  eng::Handle<eng::Slider> R_slider, G_slider, B_slider;
  eng::Handle<eng::Text> CostPainting;
  eng::Handle<eng::Button> PayColorBtn;
  int32_t cost = 0;
  eng::Color colorBody{1, 1, 1, 1};
  bool isTrainColor = false;
  bool isSmokeColor = false;

  void SelectTrain();
  void PaintWindow(bool act);
  void windowTrainPaint(bool act);
  void windowSmokePaint(bool act);
  void onSmoke();
  void offSmoke();
  void onRed(float v);
  void onGreen(float v);
  void onBlue(float v);
  void saveColorTrain();
  void cancelColorTrain();
  void OpenDialog();
  void RevertColorTrain(bool orig);
  // The page was left in any way: smoke off, an unpaid colour dropped.
  void PageLeft();

 private:
  Train_data_sm* record() const;
  void slidersFrom(eng::Color c);
  void onChannel(int channel, float v);
  void payButton(bool usable);
};

}  // namespace rh
