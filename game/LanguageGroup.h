#pragma once
// The language of a first start, from the device's system language: the first group whose
// trigger languages hold it sets its language. Only while no language is remembered: a choice
// the player made (or an earlier start made) is never overridden.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace rh {

class LanguageGroup : public eng::Component {
 public:
  struct LangGroup {
    std::string targetLanguageName;
    std::string targetLanguageCode;
    std::vector<std::string> triggerLanguages;
  };
  std::vector<LangGroup> Groups;

  void awake() override;
  // The choice itself; true when a group set the language.
  bool choose();
};

}  // namespace rh
