#pragma once
// Press feedback of the game's buttons and the idle animation of attention-catching widgets:
// tints the element's images and texts, pulses its scale, nudges its position and wiggles its
// rotation, each as a keyed tween that plays forward and then, by its looping mode, back, again
// or not at all. A press plays the configured effects once; repeating effects start whenever
// the element is enabled. A short routine after each press puts the element back at rest.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace rh {

class TweenBtnPreset;

class TweenBtn : public eng::Component, public eng::IPointerDownHandler {
 public:
  enum EffectType : int { Color = 1, Rotate = 2, Scale = 4, Sound = 8, Position = 16 };
  enum class Looping : int { PingPong = 0, Ping = 1, PingPongLoop = 2, PingLoop = 3 };

  struct Data {
    int type = 0;
    eng::Vec3 ScaleFrom{1, 1, 1};
    eng::Vec3 ScaleTo{1.1f, 1.1f, 1.1f};
    float ScaleTime = 0.1f;
    Looping ScaleLoop = Looping::PingPong;
    eng::Color ColorFromImage{1, 1, 1, 1};
    eng::Color ColorToImage{0.8f, 0.8f, 0.8f, 1};
    eng::Color ColorFromText{1, 1, 1, 1};
    eng::Color ColorToText{0.8f, 0.8f, 0.8f, 1};
    float ColorTime = 0.1f;
    Looping ColorLoop = Looping::PingPong;
    float RotFrom = 0;
    float RotTo = 5;
    float RotTime = 0.1f;
    int RotCount = 3;
    Looping RotLoop = Looping::PingPong;
    bool Relative = true;
    eng::Vec3 oldPos{0, 0, 0};
    eng::Vec3 PosFrom{0, 0, 0};
    eng::Vec3 PosTo{0, 1, 0};
    float PosTime = 0.1f;
    Looping PosLoop = Looping::PingPong;
    std::string clip;  // kept with the settings; nothing plays it
    float volume = 1;
  };

  bool OnlyAlphaColor = false;
  std::shared_ptr<TweenBtnPreset> Preset;
  bool FlipX = false;
  Data data;
  eng::Handle<eng::GameObject> cachedGo;
  eng::Handle<eng::GameObject> cachedTr;
  std::vector<eng::Handle<eng::Image>> image;
  std::vector<eng::Handle<eng::Text>> text;
  eng::Handle<eng::Button> ButtonComponent;
  float volume = 1;
  std::string Movekey = "move_";
  std::string Scalekey = "scale_";
  std::string Colorkey = "color_";
  std::string Rotatekey = "rotate_";
  int RotatedCount = 0;

  int typeInt() const { return data.type; }

  void awake() override;
  void on_enable() override;
  void on_pointer_down(eng::PointerEventData& e) override;

  void Play();
  void TweenScale();
  void TweenPosition();
  void TweenColor(eng::Graphic* graphic, eng::Color from, eng::Color to);
  void TweenRotate();
  void TweenRotateRecursive(float from, float to);
  void PlaySound() { volume = data.volume; }

  // Authoring: references, settings and keys (run once when the element is set up).
  void FillRefs();
  // Takes the element's present state as both ends of one effect; false (logged) for a value
  // that is not exactly one flag.
  bool ReadFromTo(int type);
  // Adopts the preset's settings as this element's own copy.
  void SettleData();

  const eng::RoutineHandle& unlockButtonCor() const { return unlockButtonCor_; }

 private:
  eng::Routine unlockButtons();
  eng::Vec3 flipped(eng::Vec3 v) const { return FlipX ? eng::Vec3{-v.x, v.y, v.z} : v; }
  // Resting and pressed positions: the resting place plus the offsets (mirrored under FlipX).
  eng::Vec3 posFrom() const;
  eng::Vec3 posTo() const;
  eng::Color restingColor(eng::Graphic* g, bool is_text) const;
  template <class T>
  void runEffect(const std::string& key, T from, T to, float duration, eng::Ease ease,
                 std::function<void(const T&)> apply, Looping (*mode)(const Data&), bool forward);

  std::shared_ptr<TweenBtnPreset> lastPreset;
  eng::RoutineHandle unlockButtonCor_;
};

class TweenBtnPreset {
 public:
  bool Protected = false;
  TweenBtn::Data data;
  void FillReferences() {}
};

}  // namespace rh
