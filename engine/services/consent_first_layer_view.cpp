/*
 * Builds a modal consent dialog out of engine UI objects and turns one click into one answer. show
 * stores the offered consents and the callback, draws the panel and connects both buttons to
 * finish; finish takes the dialog down and then calls back with every consent set to the same
 * status. A non-empty answer_ marks a request still waiting, so a repeated finish does not answer
 * twice.
 */
#include "engine/services/consent_first_layer_view.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/service_view_kit.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace eng {

void DrawnFirstLayerView::show(const std::vector<CmpConsent>& offered, ConsentPlatform::ResponseFn answer) {
  // One dialog at a time: a dialog still open is answered with a refusal before the new one.
  if (answer_) finish(false);
  offered_ = offered;
  answer_ = std::move(answer);

  World* world = World::current();
  if (!world) {
    log_warning("consent stand-in: no world to draw the first layer in; answered with everything refused");
    // The caller still gets its answer here, synchronously, before show returns.
    finish(false);
    return;
  }
  using namespace service_ui;
  World& w = *world;
  GameObject* root = w.create_object("ConsentFirstLayer");
  w.dont_destroy_on_load(root);
  make_canvas(root, kConsentOrder);
  root_ = root;
  shade(stretch(w, "ConsentFirstLayer_Shade", root));

  // The panel grows by one 56-unit row for each purpose, which keeps the rows above the buttons.
  // Two purposes give height 702 and top 351: rows at -74 and -130, buttons centred at -261.
  const float height = 590.0f + 56.0f * float(offered_.size());
  GameObject* box = element(w, "ConsentFirstLayer_Panel", root, {1200, height}, {0, 0});
  panel(box);
  const float top = height * 0.5f;
  auto* icon = element(w, "ConsentFirstLayer_Icon", box, {110, 110}, {0, top - 90})->add_component<Image>();
  icon->sprite = "sprites/ui/services/shield.svg";
  icon->raycast_target = false;
  label(w, "ConsentFirstLayer_Title", box, {1080, 70}, {0, top - 190}, term("Services_Cmp_title", "Your privacy choices"),
        54, kInk, TextAnchor::middle_center, FontStyle::bold);
  label(w, "ConsentFirstLayer_Text", box, {1080, 120}, {0, top - 300},
        term("Services_Cmp_text",
             "We use your data for the purposes below. You can accept all of them or decline, and change your "
             "choice later in the settings."),
        32, kMuted);
  float y = top - 425;
  for (size_t i = 0; i < offered_.size(); ++i, y -= 56) {
    label(w, "ConsentFirstLayer_Purpose" + std::to_string(i), box, {900, 52}, {0, y}, "• " + offered_[i].name, 34,
          kInk, TextAnchor::middle_left);
  }
  const float buttons_y = -top + 90;
  Button* decline = button(w, "ConsentFirstLayer_Decline", box, {420, 110}, {-240, buttons_y},
                           term("Services_Cmp_decline", "Decline"), {0.72f, 0.75f, 0.8f, 1}, kInk);
  Button* accept = button(w, "ConsentFirstLayer_Accept", box, {420, 110}, {240, buttons_y},
                          term("Services_Cmp_accept", "Accept all"));
  clicks_.emplace_back(decline->on_click.connect([this] { finish(false); }));
  clicks_.emplace_back(accept->on_click.connect([this] { finish(true); }));
  log_info("consent stand-in: first layer shown ({} consents offered)", offered_.size());
}

void DrawnFirstLayerView::finish(bool granted) {
  if (GameObject* r = root_.get()) r->world().destroy(r);
  root_.reset();
  clicks_.clear();
  // The callback leaves answer_ before it is called, so it may open a new dialog: show then finds
  // nothing to refuse. The consents are copied for the same reason, as show overwrites offered_.
  auto answer = std::move(answer_);
  answer_ = nullptr;
  if (!answer) return;
  std::vector<CmpConsent> given = offered_;
  for (auto& c : given) c.status = granted;
  log_info("consent stand-in: first layer answered ({})", granted ? "accepted" : "declined");
  answer(given);
}

}  // namespace eng
