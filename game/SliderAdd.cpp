/*
 * Copies the given numbers and texts into the assigned bars and labels; an unassigned handle skips
 * just its own element.
 */
#include "game/SliderAdd.h"

namespace rh {

void SliderAdd::setData(float orig, const std::string& origString, float add, const std::string& addString) {
  if (auto* s = sliderOrig.get()) s->set_value(orig);
  // With orig 0.4 and add 0.2 this bar stands at 0.6.
  if (auto* s = sliderAdd.get()) s->set_value(orig + add);
  if (auto* t = PercentOrigText.get()) t->text = origString;
  if (auto* t = PercentAddText.get()) t->text = addString;
}

void SliderAdd::setDataRaw(float orig, float add) {
  if (auto* s = sliderOrig.get()) s->set_value(orig);
  if (auto* s = sliderAdd.get()) s->set_value(add);
}

}  // namespace rh
