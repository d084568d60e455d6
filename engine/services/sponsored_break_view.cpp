#include "engine/services/sponsored_break_view.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/service_view_kit.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace eng {

namespace {
std::string with_number(std::string text, int n) {
  // The translation decides where the number stands. A text without "{0}" comes back unchanged,
  // and a second "{0}" would stay as it is.
  auto at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(n));
  return text;
}
}  // namespace

// build() sets this option again for each window it draws, and turns it on when there is no world.
DrawnSponsoredBreakView::DrawnSponsoredBreakView(StandInAdSdk& sdk) : sdk_(sdk) { sdk_.settings().auto_close = false; }

bool DrawnSponsoredBreakView::close_button_shown() const {
  GameObject* c = close_.get();
  return c && c->active_self();
}

void DrawnSponsoredBreakView::open(bool rewarded, const std::string& placement, double seconds) {
  // A window still standing from an earlier break goes first, or two overlays would lie on top of
  // each other.
  if (GameObject* old = root_.get()) old->world().destroy(old);
  clicks_.clear();
  open_ = true;
  rewarded_ = rewarded;
  placement_ = placement;
  seconds_ = seconds;
  left_ = seconds;
  // No real countdown value is -1, so the first show_time() gets past its early return and writes
  // the text. These fields must be set before build(), which ends by showing `left_`.
  shown_whole_ = -1;
  log_info("ads stand-in: sponsored break ({}, \"{}\") for {:.1f} s", rewarded ? "rewarded" : "interstitial", placement,
           seconds);
  build();
}

void DrawnSponsoredBreakView::build() {
  World* world = World::current();
  if (!world) {
    // Nothing to draw into: the break ends by itself instead of waiting for a press.
    log_warning("ads stand-in: no world to draw the sponsored break in; it closes by itself");
    sdk_.settings().auto_close = true;
    return;
  }
  sdk_.settings().auto_close = false;
  using namespace service_ui;
  World& w = *world;
  GameObject* root = w.create_object("SponsoredBreak");
  w.dont_destroy_on_load(root);
  make_canvas(root, kBreakOrder);
  root_ = root;
  shade(stretch(w, "SponsoredBreak_Shade", root), {0.02f, 0.03f, 0.05f, 0.94f});

  label(w, "SponsoredBreak_Title", root, {1600, 100}, {0, 440}, term("Services_Break_title", "Sponsored break"), 76,
        Color::white(), TextAnchor::middle_center, FontStyle::bold);
  label(w, "SponsoredBreak_Subtitle", root, {1600, 60}, {0, 360},
        rewarded_ ? term("Services_Break_rewarded", "Watch to the end to get your reward")
                  : term("Services_Break_interstitial", "The game goes on in a moment"),
        38, {0.82f, 0.84f, 0.88f, 1});

  // The house poster; pressing it is a click on the advert.
  GameObject* art = element(w, "SponsoredBreak_Art", root, {1100, 500}, {0, 20});
  art->add_component<Image>()->sprite = "sprites/ui/services/break_art.svg";
  auto* art_button = art->add_component<Button>();
  art_button->colors.highlighted = {0.97f, 0.97f, 0.97f, 1};
  // The press handlers hold the SDK and not the view, so the SDK must outlive the connections in
  // `clicks_`.
  StandInAdSdk* sdk = &sdk_;
  clicks_.emplace_back(art_button->on_click.connect([sdk] { sdk->click_break(); }));
  Text* slogan = label(w, "SponsoredBreak_Slogan", art, {1040, 80}, {0, 190},
                       term("Services_Break_slogan", "Railhaul Freight: every load on time"), 46, Color::white(),
                       TextAnchor::middle_center, FontStyle::bold);
  slogan->best_fit = true;
  slogan->min_size = 24;
  slogan->max_size = 46;

  GameObject* bar = element(w, "SponsoredBreak_Progress", root, {1100, 18}, {0, -270});
  bar->add_component<Image>()->color = {0.25f, 0.27f, 0.31f, 1};
  auto* fill = stretch(w, "SponsoredBreak_ProgressFill", bar)->add_component<Image>();
  fill->color = kAccent;
  fill->type = ImageType::filled;
  fill->fill_method = FillMethod::horizontal;
  fill->fill_origin = 0;
  fill->fill_amount = 0;
  fill->raycast_target = false;
  progress_ = fill;

  countdown_text_ = label(w, "SponsoredBreak_Countdown", root, {1400, 70}, {0, -340}, "", 40, {0.9f, 0.91f, 0.93f, 1});

  Button* close = button(w, "SponsoredBreak_Close", root, {300, 110}, {-190, -95},
                         term("Services_Break_close", "Close"), kAccent, Color::white(), 44);
  auto* crt = close->game_object().get_component<RectTransform>();
  // button() centres its anchors, so they are moved to the top right corner here and the offset is
  // set again from there. Half of 300×110 is 150×55, which leaves 40 units to both screen edges.
  crt->anchor_min = crt->anchor_max = {1, 1};
  crt->set_anchored_position({-190, -95});
  clicks_.emplace_back(close->on_click.connect([sdk] { sdk->close_break(); }));
  close_ = &close->game_object();
  // Hidden until show_time() finds no time left; a break of 0 seconds shows it at once through the
  // call below.
  close->game_object().set_active(false);
  show_time(left_);
}

void DrawnSponsoredBreakView::show_time(double seconds_left) {
  using service_ui::term;
  left_ = std::max(0.0, seconds_left);
  // With 2 of 5 seconds left the bar is at 1 - 2/5 = 0.6. A break without length counts as full
  // and avoids a division by zero.
  if (auto* p = progress_.get()) p->fill_amount = seconds_ > 0 ? float(1.0 - left_ / seconds_) : 1.0f;
  const bool done = left_ <= 0.0;
  // Rounded up, so 4.2 s reads as 5. The small subtraction keeps rounding noise just above 3.0
  // from showing as 4.
  const int whole = done ? 0 : int(std::ceil(left_ - 1e-9));
  // The text changes once per whole second. The second condition is for the end: a rest below 1e-9
  // already rounds to 0 without being done, so the number alone could hide the moment the close
  // button is due.
  if (whole == shown_whole_ && !(done && !close_button_shown())) return;
  shown_whole_ = whole;
  if (auto* t = countdown_text_.get()) {
    if (!done) t->text = with_number(term("Services_Break_countdown", "You can close this in {0} s"), whole);
    else if (rewarded_) t->text = term("Services_Break_rewarded_done", "Your reward is ready. Close the break to go on.");
    else t->text = term("Services_Break_done", "You can close the break now.");
  }
  if (done)
    if (GameObject* c = close_.get()) c->set_active(true);
}

void DrawnSponsoredBreakView::countdown(double seconds_left) {
  // A late call after close() must not reach build() below, which would bring the closed window
  // back.
  if (!open_) return;
  // Someone removed the window while the break runs: draw it again rather than leave the
  // game paused behind nothing.
  if (!root_.get() && World::current()) build();
  show_time(seconds_left);
}

void DrawnSponsoredBreakView::close() {
  open_ = false;
  log_info("ads stand-in: sponsored break closed");
  if (GameObject* r = root_.get()) r->world().destroy(r);
  root_.reset();
  close_.reset();
  countdown_text_.reset();
  progress_.reset();
  clicks_.clear();
}

}  // namespace eng
