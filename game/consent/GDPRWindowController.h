#pragma once
// The GDPR dialog: logos, company name, header, description, terms and privacy links and the
// accept button (there is no refuse button). The drawing is behind GdprDialogView; without a
// drawn view the logging stand-in shows the texts in the log and, when the settings allow it,
// accepts for the player so that a build without windows can start.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"

namespace rh::Orva {

class GDPRWindowController;

class GdprDialogView {
 public:
  virtual ~GdprDialogView() = default;
  virtual void show(GDPRWindowController& controller) = 0;
  virtual void refresh(GDPRWindowController& controller) = 0;  // texts changed
  virtual void update(GDPRWindowController&) {}                // once a frame while open
  virtual void close() = 0;
};

class GDPRWindowController : public eng::Component {
 public:
  struct Model {
    std::string companyLogo, secondLogo, companyName;
    std::string header, description;
    std::string m_TermsText, m_PrivacyText, m_AcceptButtonText;
    std::string locale;
    bool debugMark = false;       // the element shown in debug builds only
    bool standInAccepts = false;  // the logging view accepts for the player
  };

  // Makes the view of a new dialog (nullptr or unset: the logging stand-in).
  static inline std::function<std::unique_ptr<GdprDialogView>()> MakeView;
  // Opens a link; the default opens http(s) links in the desktop's browser and refuses others.
  static inline std::function<void(const std::string&)> OpenUrl;
  static void OpenLink(const std::string& url);

  void Init(Model model, std::function<void()> onTerms, std::function<void()> onPrivacy, std::function<void()> onAccept);

  Model& model() { return model_; }
  void Refresh();
  void OnTermsClick();
  void OnPrivacyClick();
  void OnAcceptClick();

  void update() override;
  void on_destroy() override;

 private:
  Model model_;
  std::function<void()> onTerms_, onPrivacy_, onAccept_;
  std::unique_ptr<GdprDialogView> view_;
};

}  // namespace rh::Orva
