/*
 * Carries texts and button presses between the GDPR dialog's view and the code that opened it.
 * Init() has to come first: it stores the model and the actions before showing the view, which
 * reads the model back through the controller. After that update() drives the view, and presses
 * return through the click methods to the stored actions.
 */
#include "game/consent/GDPRWindowController.h"

#include "engine/core/log.h"
#include "engine/platform/links.h"
#include "game/consent/UserConsentManager.h"

namespace rh::Orva {
namespace {

class LoggingGdprDialogView : public GdprDialogView {
 public:
  void show(GDPRWindowController& c) override {
    const auto& m = c.model();
    UserConsentManager::Log(fmt::format("GDPR dialog ({}): {} | {} | {} | {} | [{}]", m.locale, m.companyName, m.header,
                                        m.m_TermsText, m.m_PrivacyText, m.m_AcceptButtonText));
  }
  void refresh(GDPRWindowController&) override {}
  void update(GDPRWindowController& c) override {
    if (!c.model().standInAccepts || answered_) return;
    // Set before the click, since accepting may destroy the dialog and this view with it.
    answered_ = true;
    UserConsentManager::Log("GDPR dialog stand-in: no window to show, accepted for the player");
    c.OnAcceptClick();
  }
  void close() override {}

 private:
  bool answered_ = false;
};

}  // namespace

void GDPRWindowController::OpenLink(const std::string& url) {
  if (OpenUrl) {
    OpenUrl(url);
    return;
  }
  UserConsentManager::Log("open link " + url);
  eng::open_link(url);
}

void GDPRWindowController::Init(Model model, std::function<void()> onTerms, std::function<void()> onPrivacy,
                                std::function<void()> onAccept) {
  model_ = std::move(model);
  onTerms_ = std::move(onTerms);
  onPrivacy_ = std::move(onPrivacy);
  onAccept_ = std::move(onAccept);
  if (MakeView) view_ = MakeView();
  // Covers both an unset MakeView and one that returned nullptr, so view_ is set from here on.
  if (!view_) view_ = std::make_unique<LoggingGdprDialogView>();
  view_->show(*this);
}

void GDPRWindowController::Refresh() {
  if (view_) view_->refresh(*this);
}

void GDPRWindowController::OnTermsClick() {
  if (onTerms_) onTerms_();
}
void GDPRWindowController::OnPrivacyClick() {
  if (onPrivacy_) onPrivacy_();
}
void GDPRWindowController::OnAcceptClick() {
  // Running a copy keeps the callable and its captures alive even if onAccept_ is destroyed during
  // the call.
  auto accept = onAccept_;  // may destroy this dialog
  if (accept) accept();
}

void GDPRWindowController::update() {
  if (view_) view_->update(*this);
}

void GDPRWindowController::on_destroy() {
  if (view_) view_->close();
}

}  // namespace rh::Orva
