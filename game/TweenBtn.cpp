/*
 * Plays the scale, position, colour, rotation and sound effects chosen by the bits of data.type,
 * on a press or, for repeating modes, as soon as the object is enabled. Play starts each effect;
 * all but rotation and sound go through runEffect, whose completion callback decides whether to
 * return, repeat or stop. After a press, a delayed routine puts everything back to its starting
 * values. FillRefs has to run first: without cachedGo the tweens do nothing, and without the image
 * and text lists there is nothing to colour.
 */
#include "game/TweenBtn.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/graphics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace rh {

using eng::Vec3;

// Without a preset the element's own data stays as it is.
void TweenBtn::SettleData() {
  // Each element works on its own copy of a preset's settings, so relative offsets worked out
  // for one button never leak into another button sharing the preset.
  if (Preset) data = Preset->data;
  lastPreset = Preset;
}

void TweenBtn::awake() {
  // The name can only switch flipping on; a FlipX that is already set stays set.
  if (game_object().name().find("flip_x") != std::string::npos) FlipX = true;
  SettleData();
  auto* rt = game_object().get_component<eng::RectTransform>();
  if (data.Relative && rt) {
    eng::Canvas* canvas = world().find_object_of_type<eng::Canvas>();
    if (canvas) {
      eng::Vec2 screen = eng::screen_size();
      float k = canvas->scale_factor();
      float W = screen.x / k, H = screen.y / k;
      eng::Vec2 a = rt->anchored_position();
      // Converts the anchored position to one measured from the canvas centre. On a 1920-wide
      // canvas, x 100 from a left anchor (0) becomes 100 + 0 - 960 = -860, while with a centred
      // anchor it stays 100.
      data.oldPos = {a.x + rt->anchor_min.x * W - 0.5f * W, a.y + rt->anchor_min.y * H - 0.5f * H, 0};
      // Offsets become absolute positions here. FillRefs calls SettleData again, which would
      // overwrite these sums with the preset's raw values, so it has to come before awake.
      data.PosFrom += data.oldPos;
      data.PosTo += data.oldPos;
    }
  }
}

// The flip is applied to the offset from oldPos, not to the absolute position, so the movement
// turns around the button's resting place instead of the origin.
Vec3 TweenBtn::posFrom() const { return data.oldPos + flipped(data.PosFrom - data.oldPos); }
Vec3 TweenBtn::posTo() const { return data.oldPos + flipped(data.PosTo - data.oldPos); }

// Only modes that repeat start by themselves; one-shot effects wait for a press. Rotation and
// sound have no part in this.
void TweenBtn::on_enable() {
  auto repeats = [](Looping l) { return l == Looping::PingPongLoop || l == Looping::PingLoop; };
  if ((data.type & Scale) && repeats(data.ScaleLoop)) TweenScale();
  if ((data.type & Position) && repeats(data.PosLoop)) TweenPosition();
  if ((data.type & Color) && repeats(data.ColorLoop)) {
    for (auto& i : image)
      if (auto* g = i.get()) TweenColor(g, data.ColorFromImage, data.ColorToImage);
    for (auto& t : text)
      if (auto* g = t.get()) TweenColor(g, data.ColorFromText, data.ColorToText);
  }
}

void TweenBtn::on_pointer_down(eng::PointerEventData&) {
  // Blocks the effect only for a button that exists and is disabled; an element without a button
  // still plays.
  if (eng::Button* b = ButtonComponent.get(); b && !b->interactable()) return;
  if (data.type == 0) return;
  Play();
  // A pending reset from an earlier press would otherwise fire in the middle of this one and snap
  // the button back.
  stop_routine(unlockButtonCor_);
  unlockButtonCor_ = start_routine(unlockButtons());
}

// With OnlyAlphaColor the graphic keeps its present red, green and blue and takes just the alpha:
// a red graphic at alpha 0.3 with a start alpha of 1 gives opaque red.
eng::Color TweenBtn::restingColor(eng::Graphic* g, bool is_text) const {
  eng::Color from = is_text ? data.ColorFromText : data.ColorFromImage;
  if (!OnlyAlphaColor) return from;
  eng::Color c = g->color;
  c.a = from.a;
  return c;
}

void TweenBtn::Play() {
  if (data.type & Color) {
    // Images first, then texts, because each kind has its own pair of colours.
    for (int pass = 0; pass < 2; ++pass) {
      bool is_text = pass == 1;
      std::vector<eng::Graphic*> graphics;
      if (is_text) {
        for (auto& t : text)
          if (auto* g = t.get()) graphics.push_back(g);
      } else {
        for (auto& i : image)
          if (auto* g = i.get()) graphics.push_back(g);
      }
      eng::Color to_c = is_text ? data.ColorToText : data.ColorToImage;
      for (eng::Graphic* g : graphics) {
        eng::Color from = restingColor(g, is_text), to = to_c;
        // The target has to keep the graphic's own colour as well, or the tween would fade towards
        // the preset's hue.
        if (OnlyAlphaColor) {
          to = g->color;
          to.a = to_c.a;
        }
        TweenColor(g, from, to);
      }
    }
  }
  if (data.type & Scale) TweenScale();
  if (data.type & Position) TweenPosition();
  if (data.type & Rotate) TweenRotate();
  if (data.type & Sound) PlaySound();
}

// Runs one leg of an effect and picks the next when it ends. After a forward leg, PingLoop starts
// over from the beginning, Ping jumps back to the start value, and other modes run a backward leg.
// After a backward leg only PingPongLoop goes forward again, so a plain ping-pong stops there. The
// from and to arguments keep their meaning on every leg; forward only decides which end comes
// first.
template <class T>
void TweenBtn::runEffect(const std::string& key, T from, T to, float duration, eng::Ease ease,
                         std::function<void(const T&)> apply, Looping (*mode)(const Data&), bool forward) {
  eng::GameObject* go = cachedGo.get();
  if (!go) return;
  if (!eng::Tweens::current()) {
    eng::log_error("TweenBtn: no tween system is running");
    return;
  }
  eng::Handle<TweenBtn> self(this);
  T a = forward ? from : to, b = forward ? to : from;
  eng::tween::keyed(
      key, a, b, duration, ease, apply,
      [self, key, from, to, duration, ease, apply, mode, forward] {
        TweenBtn* me = self.get();
        if (!me) return;
        // Read at the end of a leg rather than captured, so a change of loop mode takes effect at
        // the next turn.
        Looping l = mode(me->data);  // read when the tween ends
        if (forward) {
          if (l == Looping::PingLoop) me->runEffect<T>(key, from, to, duration, ease, apply, mode, true);
          else if (l == Looping::Ping) apply(from);
          else me->runEffect<T>(key, from, to, duration, ease, apply, mode, false);
        } else if (l == Looping::PingPongLoop) {
          me->runEffect<T>(key, from, to, duration, ease, apply, mode, true);
        }
      },
      go);
}

void TweenBtn::TweenScale() {
  eng::Handle<eng::GameObject> tr = cachedTr ? cachedTr : cachedGo;
  runEffect<Vec3>(Scalekey, flipped(data.ScaleFrom), flipped(data.ScaleTo), data.ScaleTime, eng::Ease::in_out_cubic,
                  [tr](const Vec3& v) {
                    if (auto* o = tr.get()) o->set_local_scale(v);
                  },
                  [](const Data& d) { return d.ScaleLoop; }, true);
}

void TweenBtn::TweenPosition() {
  eng::Handle<eng::GameObject> tr = cachedTr ? cachedTr : cachedGo;
  runEffect<Vec3>(Movekey, posFrom(), posTo(), data.PosTime, eng::Ease::in_out_cubic,
                  [tr](const Vec3& v) {
                    if (auto* o = tr.get()) o->set_local_position(v);
                  },
                  [](const Data& d) { return d.PosLoop; }, true);
}

void TweenBtn::TweenColor(eng::Graphic* graphic, eng::Color from, eng::Color to) {
  if (!graphic) return;
  eng::Handle<eng::Graphic> g(graphic);
  // The graphic's id is part of the key because several graphics of one button are coloured at the
  // same time and each needs a tween of its own.
  runEffect<eng::Color>(Colorkey + std::to_string(graphic->instance_id()), from, to, data.ColorTime, eng::Ease::out_quad,
                   [g](const eng::Color& c) {
                     if (auto* x = g.get()) x->color = c;
                   },
                   [](const Data& d) { return d.ColorLoop; }, true);
}

void TweenBtn::TweenRotate() { TweenRotateRecursive(data.RotFrom, data.RotTo); }

void TweenBtn::TweenRotateRecursive(float from, float to) {
  eng::GameObject* go = cachedGo.get();
  if (!go) return;
  if (!eng::Tweens::current()) {
    eng::log_error("TweenBtn: no tween system is running");
    return;
  }
  // A count of zero or less is treated as 1, which also keeps the division below valid.
  int count = data.RotCount > 0 ? data.RotCount : 1;
  // With a RotTime of 0.6 and a count of 3, each swing lasts 0.1 seconds.
  float swing = data.RotTime / (2.0f * float(count));
  // The first swing goes plainly to the target angle; later ones shrink as the count grows.
  float end = RotatedCount == 0 ? to : to * 2.0f * float(count) / float(RotatedCount);
  eng::Handle<eng::GameObject> tr = cachedTr ? cachedTr : cachedGo;
  eng::Handle<TweenBtn> self(this);
  eng::tween::keyed(
      Rotatekey, from, end, swing, eng::Ease::in_out_cubic,
      [tr](const float& a) {
        if (auto* o = tr.get()) o->set_local_rotation(a);
      },
      [self, count] {
        TweenBtn* me = self.get();
        if (!me) return;
        // RotatedCount carries the progress between the chained calls, giving 2 × count + 1 swings
        // in all, with the two angles trading places by parity. It goes back to 0 at the end so
        // that the next press starts with a plain first swing.
        if (me->RotatedCount < 2 * count) {
          int before = me->RotatedCount++;
          if (before % 2 == 1) me->TweenRotateRecursive(me->data.RotTo, me->data.RotFrom);
          else me->TweenRotateRecursive(me->data.RotFrom, me->data.RotTo);
        } else {
          me->RotatedCount = 0;
        }
      },
      go);
}

eng::Routine TweenBtn::unlockButtons() {
  // Long enough for one scale leg out and one back: a ScaleTime of 0.15 waits 0.3 seconds. The
  // scale time is used whichever effects are switched on.
  co_await eng::wait_real_seconds(2.0f * data.ScaleTime);
  if (data.type & Color) {
    for (auto& i : image)
      if (auto* g = i.get()) g->color = restingColor(g, false);
    for (auto& t : text)
      if (auto* g = t.get()) g->color = restingColor(g, true);
  }
  eng::GameObject* tr = cachedTr ? cachedTr.get() : cachedGo.get();
  if (tr) {
    // Sets the start values outright, so an effect that ended elsewhere leaves no offset behind.
    if (data.type & Scale) tr->set_local_scale(flipped(data.ScaleFrom));
    if (data.type & Position) tr->set_local_position(posFrom());
    if (data.type & Rotate) tr->set_local_rotation(data.RotFrom);
  }
}

void TweenBtn::FillRefs() {
  cachedGo = &game_object();
  cachedTr = &game_object();
  // Emptied first, so filling again does not list a graphic twice.
  image.clear();
  text.clear();
  for (auto* i : game_object().get_components_in_children<eng::Image>(true)) image.emplace_back(i);
  for (auto* t : game_object().get_components_in_children<eng::Text>(true)) text.emplace_back(t);
  ButtonComponent = game_object().get_component<eng::Button>();
  SettleData();
  std::string id = std::to_string(game_object().instance_id());
  // The instance id keeps two buttons from using the same tween keys.
  Movekey += id;
  Scalekey += id;
  Colorkey += id;
  Rotatekey += id;
}

// Copies the element's present state into both ends of one effect, which then changes nothing
// until one end is edited. The type must be a single effect: a combination such as Color and Scale
// together matches no case, is logged and returns false.
bool TweenBtn::ReadFromTo(int type) {
  eng::GameObject& go = game_object();
  switch (type) {
    case Color:
      // Each pass overwrites the last, so with several images the final one in the list supplies
      // the colour; texts work the same way.
      for (auto& i : image)
        if (auto* g = i.get()) data.ColorFromImage = data.ColorToImage = g->color;
      for (auto& t : text)
        if (auto* g = t.get()) data.ColorFromText = data.ColorToText = g->color;
      return true;
    case Rotate:
      data.RotFrom = data.RotTo = go.local_rotation();
      return true;
    case Scale:
      data.ScaleFrom = data.ScaleTo = go.local_scale();
      return true;
    case Position:
      data.PosFrom = data.PosTo = go.local_position();
      return true;
    // Sound has no start or end value to read, yet it is a valid type.
    case Sound:
      return true;
    default:
      eng::log_error("TweenBtn: argument out of range: type ({})", type);
      return false;
  }
}

}  // namespace rh
