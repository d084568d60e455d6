#pragma once
// The content checks of the run's weather and smoke (check_content's one line), and the rain
// presets' noise command of railhaul-content-check.
#include <filesystem>
#include <string>
#include <vector>

namespace eng {
class Localization;
}

namespace rh {

struct ContentProblem;

// The "weather" section of scenes/gameplay.json below `root`: the designer rules, its sprites
// on disk, the weather terms in every language.
void check_weather_content(const eng::Localization& texts, const std::filesystem::path& root,
                           std::vector<ContentProblem>& out);

// The weather kinds' term keys ("Weather_Rain" ...).
const std::vector<std::string>& weather_term_keys();

// The noise curves the rain and snow presets' seeds give (GeneratePerlinNoise), as the JSON
// text of their "noiseCurve" members, for the designer to paste; empty with a problem when the
// file does not read.
std::string rain_noise_curves(const std::filesystem::path& root, std::vector<ContentProblem>& problems);

}  // namespace rh
