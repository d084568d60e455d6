/*
 * Corrects the dialog's texts once, in the controller's model, then has the view show them through
 * Refresh().
 */
#include "game/consent/GDPRWindowFixer.h"

#include <unicode/unistr.h>

#include "game/consent/GDPRWindowController.h"

namespace rh::Orva {

std::string GDPRWindowFixer::Upper(const std::string& utf8) {
  std::string out;
  icu::UnicodeString::fromUTF8(utf8).toUpper().toUTF8String(out);
  return out;
}

std::string GDPRWindowFixer::NoLineBreaks(std::string text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Drops the CR of a CR LF pair so that the pair gives one blank, not two.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += (text[i] == '\n' || text[i] == '\r') ? ' ' : text[i];
  }
  return out;
}

void GDPRWindowFixer::start() { start_routine(Fix()); }

eng::Routine GDPRWindowFixer::Fix() {
  // Init() replaces the whole model, so texts changed before it would be lost; the wait gives it
  // time to run.
  co_await eng::next_frame();
  auto* c = get_component<GDPRWindowController>();
  if (!c) co_return;
  auto& m = c->model();
  m.m_AcceptButtonText = Upper(m.m_AcceptButtonText);
  m.m_TermsText = NoLineBreaks(m.m_TermsText);
  m.m_PrivacyText = NoLineBreaks(m.m_PrivacyText);
  c->Refresh();
}

}  // namespace rh::Orva
