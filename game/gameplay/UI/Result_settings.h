#pragma once
// Designer values of the mission result screen: the "result" section of
// data/scenes/gameplay.json (read with the rest of the file, strictly). docs/content.md
// explains them.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/saved_text.h"
#include "game/gameplay/UI/Status_text.h"

namespace rh {

struct Result_settings {
  // The ride-quality table (share of the drive below the recommended speed), descending: a
  // row covers the qualities from its MinPercent down to the next row's.
  std::vector<Stantion_ui_status_text> statuses{
      {100, "Result_quality_excellent", {0.36f, 0.74f, 0.35f, 1}},
      {85, "Result_quality_good", {0.62f, 0.78f, 0.30f, 1}},
      {60, "Result_quality_fair", {0.95f, 0.70f, 0.22f, 1}},
      {30, "Result_quality_poor", {0.86f, 0.27f, 0.22f, 1}}};
  float lineWidth = 2.0f;
  eng::Color graphTrainColor{0.30f, 0.62f, 0.92f, 1};
  eng::Color graphRecomendationColor{0.95f, 0.80f, 0.35f, 1};
  eng::Color graphFailColor{0.90f, 0.30f, 0.25f, 1};
  eng::Color TrainHeals100Color{0.36f, 0.74f, 0.35f, 1};
  eng::Color TrainHeals0Color{0.86f, 0.27f, 0.22f, 1};
  RH_SAVED_FIELDS(statuses, lineWidth, graphTrainColor, graphRecomendationColor, graphFailColor, TrainHeals100Color,
                  TrainHeals0Color)
};

// The rules beyond kinds; each problem is "field: message".
std::vector<std::string> result_settings_problems(const Result_settings& s);

}  // namespace rh
