#pragma once
// The locomotive model of a line-up entry in the garage, until the run's locomotive can stand
// in the garage with its simulation off: a tinted body, its detail, the wheels and a smoke
// puff, offering what the garage needs of a locomotive (paint, smoke preview, the x2 flags).
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace rh {

// The smoke of a garage model: its colour as a 32-bit RGBA value, and whether it puffs.
struct Garage_smoke {
  uint32_t blackSmokeColor = 0x3A3A3AD9;
  bool on = false;
};

class Garage_model : public eng::Component {
 public:
  int32_t id_data = 0;
  bool isDubleTrain = false;
  bool isShowX2Icon = false;
  float CurrentTemperature = 20;
  Garage_smoke smokeController;
  eng::Handle<eng::Image> ColorBody;               // the body sprite the paint window reads
  std::vector<eng::Handle<eng::Image>> extraBody;  // more coloured sprites (a double locomotive's second body)
  eng::Handle<eng::Image> Smoke;                   // the smoke puff

  void setColorBody(float r, float g, float b, float a);
  void setColorSmoke(float r, float g, float b, float a);
  // The preview smokes: the puff shows and the engine warms toward 130 over 10 s.
  void SmokeTrue();
  // No smoke; the engine back at 20.
  void SmokeFalse();
  eng::Color bodyColor() const;
  eng::Color smokeColor() const;
  // Tints every sprite of the model (a locomotive not owned yet).
  void tintAll(eng::Color c);

  void update() override;

  static uint32_t pack(eng::Color c);
  static eng::Color unpack(uint32_t rgba);
};

}  // namespace rh
