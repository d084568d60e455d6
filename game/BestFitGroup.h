#pragma once
// One common font size for a group of texts: the smallest of their best-fit sizes. The size
// only ever shrinks over the component's life.
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace rh {

class BestFitGroup : public eng::Component {
 public:
  std::vector<eng::Handle<eng::Text>> texts;
  bool isStartCalculate = false;
  float DelayStartCalculat = 0;
  int FontSize = 1000;

  void calc();
  void calc(std::vector<eng::Handle<eng::Text>> t_s);
  void start() override;

 private:
  void fit(const std::vector<eng::Handle<eng::Text>>& set);
  eng::Routine delayedCalc();
};

}  // namespace rh
