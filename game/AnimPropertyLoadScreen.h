#pragma once
// The animated picture of the loading screen: as loading advances the picture dissolves in
// along a curve, turns from grey to full colour by 60 %, becomes opaque by 80 %, and the logo
// dissolves out by 40 %. The "materials" are the picture's and the logo's own parameter sets;
// without shaders they are drawn as CPU-made picture effects (eng::Image::effect): the dissolve
// threshold gives the shown share (threshold 0 fully shown, -|difference| gone) and the grey
// factor the greyscale mix.
#include <functional>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace rh {

class AnimPropertyLoadScreen : public eng::Component {
 public:
  struct Material {
    eng::Color _Dissolve{1, 1, 1, 0};
    float _GrayscaleColorMult = 1;
  };

  float _percentage = 0;  // "TimeLoad"
  float _startDelay = -4;
  float _endDelay = 0;
  std::function<float(float)> _percentageCurve = [](float p) { return p; };
  float _valueDifferenceImage = 0;
  eng::Handle<eng::Slider> _barFill;
  eng::Handle<eng::Image> _image;
  eng::Handle<eng::Image> _logo;
  Material _imageMaterial;
  Material _logoMaterial;
  eng::Color _imageColor{1, 1, 1, 1};

  void SetProgress(float _value) { _percentage = _value; }
  void AddProgress(float _value) { _percentage += _value; }

  void start() override;
  void update() override;

  // How much of a picture a dissolve threshold shows (0..1).
  float shownShare(float threshold) const;

 private:
  bool started_ = false;
  eng::Color logoColor_{1, 1, 1, 1};
};

}  // namespace rh
