#pragma once
// A slide's message panel: fades in over 0.25 s of real time each time it is shown, and out on
// Hide (slides stop the game, so both run in real time).
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace eng {
class CanvasGroup;
}

namespace rh {

class TutorialMessage : public eng::Component {
 public:
  eng::Handle<eng::CanvasGroup> m_CG;
  eng::TweenRef Animation;

  void awake() override;
  void on_enable() override;
  void Hide();

 private:
  void fade_to(float alpha);
};

// The slide's big pop-up: a character slides in between two bars, then the text grows in.
// Open and Close run their steps one after another in real time.
class TutorialPopUpBig : public eng::Component {
 public:
  eng::Handle<eng::GameObject> m_Character;
  float m_TimeShowCharacter = 2;
  eng::Handle<eng::GameObject> m_TextArea;
  eng::Handle<eng::CanvasGroup> m_CanvasGroupText;
  float m_TimeShowText = 2;
  eng::Handle<eng::GameObject> m_LineUp, m_LineDown;
  float m_TimeShowLines = 2;
  eng::TweenRef m_seq;

  void start() override;
  void Open(float fadeText, float timeShowText, float moveCharacter, float timeCharacter, float moveLine,
            float timeShowLines);
  void Close(float fadeText, float timeShowText, float moveCharacter, float timeCharacter, float moveLine,
             float timeShowLines);
  void Close() { Close(0, m_TimeShowText, -350, m_TimeShowCharacter, 220, m_TimeShowLines); }

 private:
  eng::TweenRef lines(float moveLine, float time);
  eng::TweenRef character(float moveCharacter, float time);
  eng::TweenRef text(float scale, float fadeText, float time);
};

}  // namespace rh
