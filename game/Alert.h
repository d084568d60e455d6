#pragma once
// A message panel with a title and a description.
#include <string>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace rh {

class Alert : public eng::Component {
 public:
  eng::Handle<eng::Text> title;
  eng::Handle<eng::Text> desc;
  eng::Handle<eng::GameObject> AlertPanel;

  // The localisation term of the default title (its fallback is "Внимание!").
  static constexpr const char* kTitleTerm = "Alert_title";

  void AlertShow(const std::string& _desc, const std::string& _title);
  void ok();
};

}  // namespace rh
