#pragma once
// The slide's dimming: a dark layer over the screen with a soft see-through hole over the
// control the player must use. Each step names the object whose showing selects it (its slide's
// panel, say) and the element the hole sits on. There are no shaders: when the step changes, the
// hole's rectangle is drawn anew on the CPU into a memory picture (at a quarter of the screen's
// resolution, so a new hole takes well under a frame) and four flat dark bands cover the rest of
// the screen (flat fills cost a frame far less than a full-screen picture); together they fade
// to 0.54 in real time. With no step shown the layer fades out and switches off.
//
// The hole is an ellipse of SizeX × 1920 by SizeY × 1080 canvas units around the target's
// centre, its edge softened over Blur of its smaller half-size; the seven values are kept as
// the layer was drawn for: centre (viewport point − 0.5), size, blur and coef (screen ÷ 1920×1080).
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"

namespace eng {
class Button;
class Image;
}  // namespace eng

namespace rh {

struct BlackoutStep {
  eng::Handle<eng::GameObject> TriggerObject;
  eng::Handle<eng::GameObject> Target;
  float SizeX = 0.04f;
  float SizeY = 0.65f;
  float Blur = 0.15f;
};

class TutorialBlackout : public eng::Component {
 public:
  std::vector<BlackoutStep> m_Steps;
  eng::Vec2 m_DefaultScreenSize{1920, 1080};
  eng::Vec2 m_SizeCoef{1, 1};
  eng::Handle<eng::Image> m_Image;  // the hole's picture (made by the layer); the bands follow it
  int m_CurrentStep = -1;
  bool m_IsUpdateble = true;

  // What the layer was last drawn for.
  float CenterX = 0, CenterY = 0, SizeX = 0, SizeY = 0, Blur = 0, CoefX = 1, CoefY = 1;

  void awake() override;
  void on_destroy() override;
  void update() override;

  void StartFade();
  void EndFade();
  void EndFadeDelay();
  void RefreshWorldPoint() { m_CurrentStep = -1; }

  // The memory picture the layer is drawn into.
  const std::string& picture() const { return picture_; }
  // Draws the layer for centre (viewport offsets from the middle, y up), size and blur on a
  // screen of `screen` pixels.
  void draw_hole(eng::Vec2 screen);

 private:
  void fade(float alpha, bool real_time, bool switch_off);
  // Puts the hole's picture over the rectangle (x0, y0)-(x1, y1) of the layer (shares, y up)
  // and the bands around it.
  void place(float x0, float y0, float x1, float y1);
  void show_parts(bool on);  // the hole's picture and the bands, switched on or off together
  std::string picture_;
  eng::Handle<eng::Image> bands_[4];
  eng::TweenRef fade_;
};

// Keeps a UI element over a world object (a station on the map, a car in the yard).
class WorldPositionToCanvas : public eng::Component {
 public:
  eng::Handle<eng::GameObject> m_Target;
  eng::Handle<eng::GameObject> m_CanvasRT;  // the canvas's rectangle
  eng::Handle<TutorialBlackout> m_BlackOut;

  void on_enable() override { RecalculatePosition(); }
  void late_update() override { RecalculatePosition(); }
  // Puts the element over the target; a move of the element makes the dimming draw its hole anew.
  void RecalculatePosition();
  // A viewport point (0..1, y up) on a canvas of `canvas_size` units, from its centre.
  static eng::Vec2 WorldSpaceToCanvas(eng::Vec2 canvas_size, eng::Vec2 viewport);
};

// A "next" arrow that bobs up and down; it runs in real time (slides stop the game).
class AnimPropertyTutorArrowNext : public eng::Component {
 public:
  float m_Time = 1;
  float m_TimeDalay = 0.3f;
  eng::Handle<eng::Image> m_ArrowImage;
  eng::Handle<eng::GameObject> m_ArrowRectTransform;
  float m_MoveX = 20;

  void on_enable() override;
  void on_disable() override;

 private:
  eng::TweenRef m_seq;
};

// Gates for controls the tutorial keeps out of reach (store, crew, settings, achievements):
// the object is hidden, or the button locked, while the tutorial runs. After the tutorial they
// do nothing.
class DeactiveGOOnTutorial : public eng::Component {
 public:
  void awake() override;
};



class DisableButtonOnTutorial : public eng::Component {
 public:
  bool UseWhile = false;
  bool DisableButtonInTweener = false;
  eng::Handle<eng::Button> button1;

  void start() override;
  void disableButton();

 private:
  eng::Routine Watch();
};

}  // namespace rh
