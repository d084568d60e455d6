#pragma once
// Two bars for a value and its increase, with their texts.
#include <string>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace rh {

class SliderAdd : public eng::Component {
 public:
  eng::Handle<eng::Slider> sliderOrig;
  eng::Handle<eng::Slider> sliderAdd;
  eng::Handle<eng::Text> PercentOrigText;
  eng::Handle<eng::Text> PercentAddText;

  // Base bar = orig; added bar = orig + add; texts as given.
  void setData(float orig, const std::string& origString, float add, const std::string& addString);
  // Base bar = orig; added bar = add itself; texts untouched.
  void setDataRaw(float orig, float add);
};

}  // namespace rh
