/*
 * Builds the GDPR dialog as UI elements under the controller's own object and connects its buttons
 * to the controller. show() creates the labels with empty texts and ends with refresh(), so the
 * first texts and later changes take the same path. The window keeps handles to the labels for
 * this, and the click connections until close().
 */
#include "game/consent/GdprDialogWindow.h"

#include "engine/core/world.h"
#include "engine/services/service_view_kit.h"
#include "engine/ui/events.h"
#include "engine/ui/selectable.h"
#include "game/consent/UserConsentManager.h"

namespace rh::Orva {
namespace {

// A text-only button for a link: a clear hit area with the link's text.
eng::Button* link_button(eng::World& w, const char* name, eng::GameObject* parent, eng::Vec2 pos) {
  using namespace eng::service_ui;
  eng::GameObject* o = element(w, name, parent, {560, 90}, pos);
  auto* hit = o->add_component<eng::Image>();
  hit->color = eng::Color::clear();
  auto* b = o->add_component<eng::Button>();
  b->target_graphic = hit;
  auto* t = stretch(w, std::string(name) + "_Label", o)->add_component<eng::Text>();
  t->font_size = 36;
  t->alignment = eng::TextAnchor::middle_center;
  t->color = kLink;
  // Long translations shrink from size 36 down to 18 to fit the button.
  t->best_fit = true;
  t->min_size = 18;
  t->max_size = 36;
  return b;
}

}  // namespace

void GdprDialogWindow::show(GDPRWindowController& controller) {
  using namespace eng::service_ui;
  eng::World& w = controller.world();
  eng::GameObject* root = &controller.game_object();
  // Only warns: the dialog is still built, but without presses the accept action is not reached
  // from this window and the GDPR step keeps waiting.
  if (!eng::EventSystem::current())
    UserConsentManager::LogWarning("no input event system is running: the GDPR dialog cannot be pressed");
  make_canvas(root, kConsentOrder);
  shade(stretch(w, "GDPR_Shade", root));

  eng::GameObject* box = element(w, "GDPR_Panel", root, {1300, 840});
  panel(box);
  const auto& m = controller.model();
  if (!m.companyLogo.empty()) {
    eng::GameObject* logo = element(w, "GDPR_Logo", box, {140, 140}, {-520, 320});
    auto* img = logo->add_component<eng::Image>();
    img->sprite = m.companyLogo;
    img->preserve_aspect = true;
    // The logo is decoration and must not take presses.
    img->raycast_target = false;
    logo_ = logo;
  }
  company = label(w, "GDPR_Company", box, {900, 60}, {0, 350}, "", 36, kAccent, eng::TextAnchor::middle_center,
                  eng::FontStyle::bold);
  header = label(w, "GDPR_Header", box, {1180, 90}, {0, 270}, "", 60, kInk, eng::TextAnchor::middle_center,
                 eng::FontStyle::bold);
  description = label(w, "GDPR_Description", box, {1160, 300}, {0, 60}, "", 36, kMuted, eng::TextAnchor::middle_center);

  // The click handlers capture a handle instead of the raw pointer, so a press after the
  // controller is gone does nothing.
  eng::Handle<GDPRWindowController> c(&controller);
  // Each link is 560 wide, so centres at -300 and 300 leave a gap of 40 between the two hit areas.
  eng::Button* terms_b = link_button(w, "GDPR_Terms", box, {-300, -150});
  eng::Button* privacy_b = link_button(w, "GDPR_Privacy", box, {300, -150});
  eng::Button* accept_b = button(w, "GDPR_Accept", box, {560, 130}, {0, -310}, "", kAccent, eng::Color::white(), 48);
  terms = button_label(terms_b);
  privacy = button_label(privacy_b);
  accept = button_label(accept_b);
  // The scoped connection must be stored: it disconnects when destroyed, and the button would then
  // do nothing.
  clicks_.emplace_back(terms_b->on_click.connect([c] {
    if (auto* p = c.get()) p->OnTermsClick();
  }));
  clicks_.emplace_back(privacy_b->on_click.connect([c] {
    if (auto* p = c.get()) p->OnPrivacyClick();
  }));
  // Accepting may destroy the dialog, so the handler touches nothing after the call.
  clicks_.emplace_back(accept_b->on_click.connect([c] {
    if (auto* p = c.get()) p->OnAcceptClick();
  }));
  if (m.debugMark)
    label(w, "GDPR_Debug", box, {200, 40}, {530, 390}, "DEBUG", 26, {0.8f, 0.2f, 0.2f, 1},
          eng::TextAnchor::middle_right, eng::FontStyle::bold);
  refresh(controller);
}

void GdprDialogWindow::refresh(GDPRWindowController& controller) {
  const auto& m = controller.model();
  // Each handle is checked because an element may be gone, or not made yet if show() has not run.
  if (auto* t = company.get()) t->text = m.companyName;
  if (auto* t = header.get()) t->text = m.header;
  if (auto* t = description.get()) t->text = m.description;
  if (auto* t = terms.get()) t->text = m.m_TermsText;
  if (auto* t = privacy.get()) t->text = m.m_PrivacyText;
  if (auto* t = accept.get()) t->text = m.m_AcceptButtonText;
}

// Only ends the click connections; the elements hang under the dialog's object and are not
// destroyed here.
void GdprDialogWindow::close() { clicks_.clear(); }

}  // namespace rh::Orva
