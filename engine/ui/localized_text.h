#pragma once
// A text that shows a localisation term and re-reads it whenever the language changes. A text
// made of several parts (a template with numbers put in) sets `compose`, which builds the shown
// text from the term's translation; it runs again on every language change.
#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"

namespace eng {

class Text;

class LocalizedText : public Component {
 public:
  std::string term;
  std::string fallback;  // shown while the term is missing or empty
  std::function<std::string(const std::string& translated)> compose;

  // Sets the term (and fallback) and draws at once.
  void set_term(std::string key, std::string fallback_text = {});
  // Reads the term again and writes the text on the same object.
  void refresh();

  void on_enable() override;
  void on_disable() override;

 private:
  ScopedConnection changed_;
};

}  // namespace eng
