/*
 * Writes a term's translation, or the fallback, into the Text on the same object, and listens for
 * language changes only while enabled.
 */
#include "engine/ui/localized_text.h"

#include "engine/core/world.h"
#include "engine/localization/localization.h"
#include "engine/ui/graphic.h"

namespace eng {

void LocalizedText::set_term(std::string key, std::string fallback_text) {
  term = std::move(key);
  fallback = std::move(fallback_text);
  refresh();
}

void LocalizedText::refresh() {
  Text* t = get_component<Text>();
  if (!t) return;
  std::string s = term.empty() ? fallback : localization().text_or(term, fallback);
  t->text = compose ? compose(s) : s;
}

void LocalizedText::on_enable() {
  // Catches up with any language change missed while disconnected.
  refresh();
  changed_ = localization().language_changed.connect([this] { refresh(); });
}

void LocalizedText::on_disable() { changed_.disconnect(); }

}  // namespace eng
