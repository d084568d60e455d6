/*
 * Turns one loading percentage into the bar value, the picture's dissolve, grey and opacity, and
 * the logo's dissolve. start must run first: it works out the dissolve span and saves the original
 * colours that update builds on.
 */
#include "game/AnimPropertyLoadScreen.h"

#include <cmath>

#include "game/Utils.h"

namespace rh {

void AnimPropertyLoadScreen::start() {
  _imageMaterial = Material{};
  _logoMaterial = Material{};
  _valueDifferenceImage = std::fabs(_startDelay) - std::fabs(_endDelay);
  _imageMaterial._GrayscaleColorMult = 1;
  if (auto* i = _image.get()) _imageColor = i->color;
  if (auto* l = _logo.get()) logoColor_ = l->color;
  started_ = true;
}

// With the default delays the span is 4: threshold -4 gives 0, -2 gives 0.5 and 0 gives 1. A span
// near zero cannot be divided by, so the sign alone decides between shown and gone.
float AnimPropertyLoadScreen::shownShare(float threshold) const {
  float d = std::fabs(_valueDifferenceImage);
  if (d <= 1e-6f) return threshold >= 0 ? 1.0f : 0.0f;
  return eng::clamp01(1.0f + threshold / d);
}

void AnimPropertyLoadScreen::update() {
  if (!started_) return;
  float p = _percentage;
  if (auto* bar = _barFill.get()) bar->set_value(p);
  float curve = _percentageCurve ? _percentageCurve(p) : p;
  _imageMaterial._Dissolve = {1, 1, 1, _startDelay + curve * _valueDifferenceImage};
  _imageMaterial._GrayscaleColorMult = 1 - Utils::remap(0, 0.6f, 0, 1, p);
  float alpha = Utils::remap(0, 0.8f, 0, 1, p);
  _logoMaterial._Dissolve = {1, 1, 1, _endDelay - Utils::remap(0, 0.4f, 0, 1, p) * _valueDifferenceImage};
  if (auto* i = _image.get()) {
    // Built from the saved alpha, because scaling the current one would compound every frame.
    i->color = {_imageColor.r, _imageColor.g, _imageColor.b, _imageColor.a * alpha};
    i->effect.shown = shownShare(_imageMaterial._Dissolve.a);
    i->effect.grey = _imageMaterial._GrayscaleColorMult;
  }
  if (auto* l = _logo.get()) {
    l->color = logoColor_;
    l->effect.shown = shownShare(_logoMaterial._Dissolve.a);
  }
}

}  // namespace rh
