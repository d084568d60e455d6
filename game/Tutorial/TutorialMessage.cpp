/*
 * Animates a slide's message panel and its big pop-up with tweens. The panel fades its canvas
 * group through fade_to, while the pop-up builds a sequence from three parts: bars, character and
 * text. Each new animation first kills the one before it, so two never drive the same values.
 * Tween callbacks hold handles and do nothing once their target is gone.
 */
#include "game/Tutorial/TutorialMessage.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace rh {

void TutorialMessage::awake() {
  if (!m_CG.get()) m_CG = game_object().get_component<eng::CanvasGroup>();
}

void TutorialMessage::on_enable() { fade_to(1.0f); }

void TutorialMessage::Hide() { fade_to(0.0f); }

// The fade starts from the current alpha, so hiding a panel that has only reached 0.4 goes from
// 0.4 to 0, still over the full 0.25 s.
void TutorialMessage::fade_to(float alpha) {
  if (Animation) Animation->kill();
  Animation.reset();
  eng::CanvasGroup* cg = m_CG.get();
  if (!cg) return;
  eng::Handle<eng::CanvasGroup> h(cg);
  Animation = eng::tween::to_float(cg->alpha, alpha, 0.25f, [h](float a) {
                if (eng::CanvasGroup* g = h.get()) g->alpha = a;
              })->add_target(cg)->set_real_time();
}

namespace {

eng::TweenRef anchored(eng::GameObject* obj, bool y, float to, float time) {
  auto* rt = obj ? obj->get_component<eng::RectTransform>() : nullptr;
  // A missing object is replaced by an empty delay of the same length, so the later steps of the
  // sequence keep their timing.
  if (!rt) return eng::tween::delayed_call(time, [] {}, true);
  eng::Handle<eng::RectTransform> h(rt);
  const eng::Vec2 at = rt->anchored_position();
  return eng::tween::to_float(y ? at.y : at.x, to, time, [h, y](float v) {
           eng::RectTransform* r = h.get();
           if (!r) return;
           // The position is read again at each step, so only the chosen axis is written and the
           // other keeps its current value.
           eng::Vec2 p = r->anchored_position();
           (y ? p.y : p.x) = v;
           r->set_anchored_position(p);
         })->add_target(obj)->set_real_time();
}

}  // namespace

void TutorialPopUpBig::start() {
  eng::Handle<TutorialPopUpBig> self(this);
  eng::tween::delayed_call(1.5f, [self] {
    if (TutorialPopUpBig* p = self.get()) p->Open(1, p->m_TimeShowText, 350, p->m_TimeShowCharacter, 0, p->m_TimeShowLines);
  }, true)->add_target(this);
}

// Both bars move together in opposite directions: 220 sends the upper one to 220 and the lower one
// to -220, and 0 brings both to 0.
eng::TweenRef TutorialPopUpBig::lines(float moveLine, float time) {
  auto both = std::static_pointer_cast<eng::Sequence>(eng::tween::sequence());
  both->join(anchored(m_LineUp.get(), true, moveLine, time));
  both->join(anchored(m_LineDown.get(), true, -moveLine, time));
  return both;
}

eng::TweenRef TutorialPopUpBig::character(float moveCharacter, float time) {
  return anchored(m_Character.get(), false, moveCharacter, time);
}

eng::TweenRef TutorialPopUpBig::text(float scale, float fadeText, float time) {
  auto both = std::static_pointer_cast<eng::Sequence>(eng::tween::sequence());
  if (eng::GameObject* area = m_TextArea.get()) both->join(eng::tween::scale(area, {scale, scale, 1}, time)->set_real_time());
  if (eng::CanvasGroup* cg = m_CanvasGroupText.get()) {
    eng::Handle<eng::CanvasGroup> h(cg);
    both->join(eng::tween::to_float(cg->alpha, fadeText, time, [h](float a) {
                 if (eng::CanvasGroup* g = h.get()) g->alpha = a;
               })->add_target(cg)->set_real_time());
  }
  return both;
}

// The steps are appended, so their times add up: with the default 2 s each, the opening takes 6 s.
void TutorialPopUpBig::Open(float fadeText, float timeShowText, float moveCharacter, float timeCharacter, float moveLine,
                            float timeShowLines) {
  if (m_seq) m_seq->kill();
  auto seq = std::static_pointer_cast<eng::Sequence>(eng::tween::sequence());
  m_seq = seq;
  seq->append(lines(moveLine, timeShowLines));
  seq->append(character(moveCharacter, timeCharacter));
  seq->append(text(1, fadeText, timeShowText));
  m_seq->add_target(this)->set_real_time();
}

// Runs the steps of Open in reverse order, starting from wherever a killed opening left the
// objects.
void TutorialPopUpBig::Close(float fadeText, float timeShowText, float moveCharacter, float timeCharacter, float moveLine,
                             float timeShowLines) {
  if (m_seq) m_seq->kill();
  auto seq = std::static_pointer_cast<eng::Sequence>(eng::tween::sequence());
  m_seq = seq;
  seq->append(text(0, fadeText, timeShowText));
  seq->append(character(moveCharacter, timeCharacter));
  seq->append(lines(moveLine, timeShowLines));
  m_seq->add_target(this)->set_real_time();
}

}  // namespace rh
