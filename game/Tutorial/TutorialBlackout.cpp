/*
 * Dims the screen around the control a tutorial step points at, and holds the small helpers used
 * beside it. Each frame update() looks for the active step; when it changes, the hole is measured
 * from the target, draw_hole() lays out and paints the parts, and fade() brings them in.
 * m_CurrentStep ties this together: equal to the found step it means nothing to do, and
 * RefreshWorldPoint() sets it to -1 to force a new drawing. The button and object gates depend on
 * the saved "tutorial_done" value instead.
 */
#include "game/Tutorial/TutorialBlackout.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/memory_picture.h"
#include "engine/services/service_view_kit.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/TweenBtn.h"

namespace rh {
namespace {

constexpr float kShown = 0.54f;
constexpr float kFade = 0.3f;
constexpr int kDownscale = 4;  // the layer is drawn at a quarter of the screen's size

// A missing key reads as 0, so the tutorial counts as running until a nonzero value is stored.
bool tutorial_running() { return eng::prefs().get_int("tutorial_done", 0) == 0; }

}  // namespace

namespace {

eng::Image* layer_part(eng::GameObject& layer, const char* name) {
  // Zero size: the part is its anchors' rectangle of the layer, set by place().
  eng::GameObject* o = eng::service_ui::element(eng::world(), name, &layer, {0, 0});
  auto* img = o->add_component<eng::Image>();
  img->raycast_target = false;
  img->color = {0, 0, 0, 0};
  img->set_enabled(false);
  return img;
}

}  // namespace

void TutorialBlackout::awake() {
  // The instance id keeps the pictures of two layers apart; on_destroy() removes the picture by
  // the same name.
  picture_ = "memory:tutorial_blackout_" + std::to_string(game_object().instance_id());
  // The layer's own picture (if it has one) draws nothing: its parts do.
  if (auto* own = game_object().get_component<eng::Image>()) {
    own->raycast_target = false;
    own->set_enabled(false);
  }
  if (!m_Image.get()) m_Image = layer_part(game_object(), "Blackout_Hole");
  static const char* const kBands[4] = {"Blackout_Below", "Blackout_Above", "Blackout_Left", "Blackout_Right"};
  for (int i = 0; i < 4; ++i) bands_[i] = layer_part(game_object(), kBands[i]);
}

// Each part is stretched by its anchors alone, with zero size and offset, so it follows the
// layer's size. The lower and upper bands take the full width and the side bands only the height
// between y0 and y1. The parts meet without overlapping, as an overlap of half-transparent black
// would look darker.
void TutorialBlackout::place(float x0, float y0, float x1, float y1) {
  auto set = [](eng::Image* img, float ax0, float ay0, float ax1, float ay1) {
    if (!img) return;
    auto* rt = img->game_object().get_component<eng::RectTransform>();
    rt->anchor_min = {ax0, ay0};
    rt->anchor_max = {ax1, ay1};
    rt->size_delta = {0, 0};
    rt->set_anchored_position({0, 0});
  };
  set(m_Image.get(), x0, y0, x1, y1);
  set(bands_[0].get(), 0, 0, 1, y0);
  set(bands_[1].get(), 0, y1, 1, 1);
  set(bands_[2].get(), 0, y0, x0, y1);
  set(bands_[3].get(), x1, y0, 1, y1);
}

void TutorialBlackout::on_destroy() { eng::memory_pictures().remove(picture_); }

void TutorialBlackout::update() {
  if (!m_IsUpdateble || m_Steps.empty()) return;
  int step = -1;
  // The first step whose trigger is active wins, so the order of m_Steps is their priority.
  for (size_t i = 0; i < m_Steps.size(); ++i) {
    eng::GameObject* t = m_Steps[i].TriggerObject.get();
    if (t && t->active_in_hierarchy()) {
      step = int(i);
      break;
    }
  }
  if (step < 0) {
    if (m_CurrentStep >= 0) fade(0, true, true);  // once, as the last step goes
    m_CurrentStep = -1;
    return;
  }
  // While the step stays the same nothing is measured again, so a moving target needs
  // RefreshWorldPoint() to be followed.
  if (step == m_CurrentStep) return;
  const BlackoutStep& s = m_Steps[size_t(step)];
  const eng::Vec2 screen = eng::screen_size();
  eng::Vec2 view{0.5f, 0.5f};
  if (eng::GameObject* target = s.Target.get())
    if (auto* rt = target->get_component<eng::RectTransform>()) {
      const eng::Rect r = rt->screen_rect();  // frame pixels, y down
      // Screen rows run down and the layer's shares run up, hence the 1 minus. A target centred at
      // pixel (480, 270) of 1920×1080 gives (0.25, 0.75), kept as a centre of (-0.25, 0.25).
      // Without a target the hole sits in the middle.
      view = {(r.x + r.w * 0.5f) / screen.x, 1.0f - (r.y + r.h * 0.5f) / screen.y};
    }
  CenterX = view.x - 0.5f;
  CenterY = view.y - 0.5f;
  SizeX = s.SizeX;
  SizeY = s.SizeY;
  Blur = s.Blur;
  m_SizeCoef = {screen.x / m_DefaultScreenSize.x, screen.y / m_DefaultScreenSize.y};
  CoefX = m_SizeCoef.x;
  CoefY = m_SizeCoef.y;
  draw_hole(screen);
  if (eng::Image* img = m_Image.get()) img->sprite = picture_;
  // The parts were switched off in awake() or by the last fade-out, so they must be enabled for
  // the fade to be seen.
  show_parts(true);
  fade(kShown, true, false);
  m_CurrentStep = step;
}

void TutorialBlackout::draw_hole(eng::Vec2 screen) {
  // The hole's rectangle as shares of the layer (y up), cut to the screen.
  const float cxs = CenterX + 0.5f, cys = CenterY + 0.5f;
  // Half the hole's width as a share of the screen. Since update() sets CoefX to the screen's
  // width over the default width, both cancel out: SizeX 0.04 gives 0.02 on any screen. The lower
  // limit keeps the divisions below away from zero.
  const float hx = std::max(1e-3f, SizeX * m_DefaultScreenSize.x * CoefX * 0.5f / std::max(1.0f, screen.x));
  const float hy = std::max(1e-3f, SizeY * m_DefaultScreenSize.y * CoefY * 0.5f / std::max(1.0f, screen.y));
  float x0 = std::clamp(cxs - hx, 0.0f, 1.0f), x1 = std::clamp(cxs + hx, 0.0f, 1.0f);
  float y0 = std::clamp(cys - hy, 0.0f, 1.0f), y1 = std::clamp(cys + hy, 0.0f, 1.0f);
  // With all four at 0 the upper band runs from 0 to 1 and covers the whole layer by itself.
  if (x1 - x0 < 1e-3f || y1 - y0 < 1e-3f) x0 = x1 = y0 = y1 = 0;  // off screen: bands only
  place(x0, y0, x1, y1);
  const int w = std::max(1, int(std::lround((x1 - x0) * screen.x / kDownscale)));
  const int h = std::max(1, int(std::lround((y1 - y0) * screen.y / kDownscale)));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  // The ellipse in picture pixels (rows go down); the rectangle may be cut by the screen's edge.
  const float sx = float(w) / std::max(1e-3f, x1 - x0), sy = float(h) / std::max(1e-3f, y1 - y0);
  const float rx = std::max(0.5f, hx * sx), ry = std::max(0.5f, hy * sy);
  // The centre is measured from the cut rectangle's left and top edges, so a hole cut by the
  // screen's edge keeps its true shape and may have its centre outside the picture.
  const float cx = (cxs - x0) * sx;
  const float cy = (y1 - cys) * sy;
  const float soft = std::max(0.05f, Blur);       // share of the radius the edge fades over
  auto* pixels = static_cast<uint32_t*>(surface->pixels);
  // The pitch is in bytes and may include padding, so rows are stepped by it and not by the width.
  const int pitch = surface->pitch / 4;
  for (int y = 0; y < h; ++y) {
    const float dy = (float(y) + 0.5f - cy) / ry;
    for (int x = 0; x < w; ++x) {
      const float dx = (float(x) + 0.5f - cx) / rx;
      const float d = std::sqrt(dx * dx + dy * dy);  // 1 on the hole's rim
      // With softness 0.15 the picture is clear up to distance 0.85, about half dark at 0.925 and
      // fully black from the rim outwards. The corners thus match the flat bands and no seam
      // shows.
      const float t = std::clamp((d - (1.0f - soft)) / soft, 0.0f, 1.0f);
      const float a = t * t * (3.0f - 2.0f * t);
      pixels[y * pitch + x] = uint32_t(std::lround(a * 255.0f)) << 24;  // black, alpha by distance
    }
  }
  eng::memory_pictures().put(picture_, surface);
}

void TutorialBlackout::show_parts(bool on) {
  if (eng::Image* img = m_Image.get()) img->set_enabled(on);
  for (const auto& h : bands_)
    if (eng::Image* band = h.get()) band->set_enabled(on);
}

void TutorialBlackout::fade(float alpha, bool real_time, bool switch_off) {
  // The running fade is ended first so that two do not write the same alpha. The new one starts
  // from the present alpha, so turning round halfway makes no jump.
  if (fade_) fade_->kill();
  fade_.reset();
  eng::Image* img = m_Image.get();
  if (!img) return;
  // The hole's picture and the bands fade as one layer.
  eng::Handle<TutorialBlackout> self(this);
  fade_ = eng::tween::to_float(img->color.a, alpha, kFade, [self](float a) {
            TutorialBlackout* b = self.get();
            if (!b) return;
            if (eng::Image* i = b->m_Image.get()) i->color.a = a;
            for (const auto& h : b->bands_)
              if (eng::Image* band = h.get()) band->color.a = a;
          })->add_target(img)->set_real_time(real_time);
  // The parts are switched off only when the fade has finished, since doing it earlier would cut
  // it short.
  if (switch_off)
    fade_->set_on_complete([self] {
      if (TutorialBlackout* b = self.get()) b->show_parts(false);
    });
}

void TutorialBlackout::StartFade() { fade(kShown, false, false); }
void TutorialBlackout::EndFade() { fade(0, false, false); }

// Ends the dimming in two stages: after 0.5 seconds update() is stopped, so it cannot select a
// step again, and 2 seconds later the layer fades out. The handle guards against the layer being
// destroyed in between.
void TutorialBlackout::EndFadeDelay() {
  eng::Handle<TutorialBlackout> self(this);
  eng::tween::delayed_call(0.5f, [self] {
    TutorialBlackout* b = self.get();
    if (!b) return;
    b->m_IsUpdateble = false;
    if (b->fade_) b->fade_->kill();
    eng::tween::delayed_call(2.0f, [self] {
      if (TutorialBlackout* bb = self.get()) bb->fade(0, false, false);
    })->add_target(b);
  }, true)->add_target(this);
}

eng::Vec2 WorldPositionToCanvas::WorldSpaceToCanvas(eng::Vec2 canvas_size, eng::Vec2 v) {
  // Viewport (0.75, 0.5) on a canvas of 1920×1080 becomes (480, 0).
  return {v.x * canvas_size.x - canvas_size.x * 0.5f, v.y * canvas_size.y - canvas_size.y * 0.5f};
}

void WorldPositionToCanvas::RecalculatePosition() {
  eng::GameObject* target = m_Target.get();
  eng::GameObject* canvas = m_CanvasRT.get();
  eng::Camera* cam = eng::Camera::main();
  auto* canvas_rt = canvas ? canvas->get_component<eng::RectTransform>() : nullptr;
  auto* own = game_object().get_component<eng::RectTransform>();
  if (!target || !cam || !canvas_rt || !own) return;
  const eng::Vec2 screen = eng::screen_size();
  const eng::Vec2 px = cam->world_to_screen(target->position());  // y down
  const eng::Vec2 viewport{px.x / screen.x, 1.0f - px.y / screen.y};
  const eng::Vec2 to = WorldSpaceToCanvas(canvas_rt->size(), viewport);
  const eng::Vec2 was = own->anchored_position();
  // Moves below half a unit on both axes are ignored. This runs every frame, and each accepted
  // move makes the dimming paint its hole again.
  if (std::fabs(to.x - was.x) < 0.5f && std::fabs(to.y - was.y) < 0.5f) return;
  own->set_anchored_position(to);
  if (TutorialBlackout* b = m_BlackOut.get()) b->RefreshWorldPoint();
}

// Each enabling starts from the same state, height 0 and transparent, whatever the last run left
// behind.
void AnimPropertyTutorArrowNext::on_enable() {
  if (m_seq) m_seq->kill();
  eng::GameObject* arrow = m_ArrowRectTransform.get();
  auto* rt = arrow ? arrow->get_component<eng::RectTransform>() : nullptr;
  if (!rt) return;
  eng::Vec2 p = rt->anchored_position();
  p.y = 0;
  rt->set_anchored_position(p);
  if (eng::Image* img = m_ArrowImage.get()) img->color.a = 0;
  eng::Handle<eng::RectTransform> hr(rt);
  eng::Handle<eng::Image> hi(m_ArrowImage.get());
  auto y_to = [hr](float from, float to, float time) {
    return eng::tween::to_float(from, to, time, [hr](float v) {
      if (eng::RectTransform* r = hr.get()) {
        eng::Vec2 q = r->anchored_position();
        q.y = v;
        r->set_anchored_position(q);
      }
    });
  };
  auto seq = std::static_pointer_cast<eng::Sequence>(eng::tween::sequence());
  // After the delay the arrow drops to -m_MoveX in half of m_Time while fading in, then swings
  // between -m_MoveX and m_MoveX without end. The swing begins where the drop stopped, so there is
  // no jump; despite its name m_MoveX is a vertical distance.
  seq->append_interval(m_TimeDalay);
  seq->append(y_to(0, -m_MoveX, m_Time * 0.5f));
  seq->join(eng::tween::to_float(0, 1, m_Time * 0.5f, [hi](float a) {
    if (eng::Image* i = hi.get()) i->color.a = a;
  }));
  auto bob = y_to(-m_MoveX, m_MoveX, m_Time);
  bob->set_loops(-1, eng::LoopType::yoyo);
  seq->append(bob);
  m_seq = seq;
  m_seq->add_target(this)->set_real_time();
}

void AnimPropertyTutorArrowNext::on_disable() {
  if (m_seq) m_seq->kill();
  m_seq.reset();
}

void DeactiveGOOnTutorial::awake() {
  if (tutorial_running()) game_object().set_active(false);
}

void DisableButtonOnTutorial::start() {
  if (!tutorial_running() || !button1.get()) return;
  if (UseWhile)
    start_routine(Watch());
  else
    disableButton();
}

eng::Routine DisableButtonOnTutorial::Watch() {
  for (;;) {
    // The button is updated before the test, so the last pass, made once the tutorial is over,
    // unlocks it before the routine ends.
    disableButton();
    if (!tutorial_running()) co_return;
    co_await eng::wait_real_seconds(0.5f);
  }
}

void DisableButtonOnTutorial::disableButton() {
  eng::Button* b = button1.get();
  if (!b) return;
  auto* press = game_object().get_component<TweenBtn>();
  if (!tutorial_running()) {
    b->set_interactable(true);
    if (DisableButtonInTweener && press) press->ButtonComponent = b;
    return;
  }
  b->set_interactable(false);
  // TweenBtn loses its reference while the button is locked and gets it back in the branch above
  // once the tutorial is done.
  if (DisableButtonInTweener && press) press->ButtonComponent = eng::Handle<eng::Button>();
}

}  // namespace rh
