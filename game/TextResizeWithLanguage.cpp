/*
 * Applies the preset whose code equals the current language to the text beside it, at creation and
 * on each language change.
 */
#include "game/TextResizeWithLanguage.h"

#include "engine/localization/localization.h"
#include "engine/ui/graphic.h"

namespace rh {

void TextResizeWithLanguage::awake() {
  m_Message = get_component<eng::Text>();
  if (m_Message) SetMessageText();
  changed_ = eng::localization().language_changed.connect([this] { SetMessageText(); });
}

void TextResizeWithLanguage::on_destroy() { changed_.disconnect(); }

void TextResizeWithLanguage::SetMessageText() {
  eng::Text* t = m_Message.get();
  if (!t) return;
  const std::string code = eng::localization().current_language_code();
  // The first matching preset wins; without a match the text keeps its present sizing.
  for (const TextSizeByLanguage& p : m_TextPresets)
    if (p.CountryCode == code) {
      t->best_fit = false;
      t->font_size = p.Size;
      return;
    }
}

}  // namespace rh
