#pragma once
// A fixed font size on one text for chosen languages, in place of best-fit sizing; applied when
// created and again whenever the language changes.
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"

namespace eng {
class Text;
}

namespace rh {

class TextResizeWithLanguage : public eng::Component {
 public:
  struct TextSizeByLanguage {
    std::string CountryCode;
    int Size = 40;
  };
  std::vector<TextSizeByLanguage> m_TextPresets;
  eng::Handle<eng::Text> m_Message;

  void awake() override;
  void on_destroy() override;
  void SetMessageText();

 private:
  eng::ScopedConnection changed_;
};

}  // namespace rh
