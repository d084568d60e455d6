/*
 * Builds the rise and the fades once, paused, and restarts those same tweens on Play.
 */
#include "game/UpFlyAnim.h"

namespace rh {

void UpFlyAnim::awake() {
  eng::GameObject& go = game_object();
  for (auto* g : go.get_components_in_children<eng::Image>(true)) graphics_.emplace_back(g);
  for (auto* g : go.get_components_in_children<eng::Text>(true)) graphics_.emplace_back(g);
  // Auto-kill is off so that a finished tween stays available for the next restart.
  auto keep = [](eng::TweenRef t) {
    t->pause();
    t->set_auto_kill(false);
    return t;
  };
  tweens_.push_back(keep(eng::tween::move_y(&go, 1000.0f, 1.0f)));
  for (auto& h : graphics_) {
    eng::Graphic* g = h.get();
    eng::Color to = g->color;
    to.a = 0;
    // The callbacks hold a handle, not a raw pointer, so a graphic destroyed meanwhile reads as
    // clear and is not written.
    auto t = eng::tween::color([h] { return h ? h->color : eng::Color::clear(); },
                               [h](const eng::Color& c) {
                                 if (auto* x = h.get()) x->color = c;
                               },
                               to, 1.0f);
    t->add_target(g);
    tweens_.push_back(keep(t));
  }
  go.set_active(false);
}

void UpFlyAnim::Play() {
  game_object().set_active(true);
  for (auto& t : tweens_) t->restart();
}

}  // namespace rh
