#pragma once
// An image that shows everywhere except where its mask (the parent's rectangle) lies: a dark
// veil with a hole, for example. Drawn without a stencil: the image's rectangle minus the
// mask's, as up to four pieces. Its material (the stencil setting a renderer would read) is
// made once and handed out the same each time.
#include <memory>

#include "engine/ui/graphic.h"

namespace rh {

class CutoutMaskUI : public eng::Image {
 public:
  struct Material {
    int _StencilComp = 6;  // not equal: drawn outside the mask
  };
  const Material* GetModifiedMaterial();
  void draw(eng::UiDraw& d) override;
  bool hit(eng::Vec2 screen) override;

 private:
  std::unique_ptr<Material> material_;
};

}  // namespace rh
