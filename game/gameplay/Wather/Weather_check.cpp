/*
 * Reads the gameplay scene file and reports what its weather section lacks: broken designer rules,
 * absent pictures and weather terms without a text. The noise command reads the same file but
 * returns curves to print. Both end early when the file does not read, and only the noise command
 * hands the reading problems to its caller.
 */
#include "game/gameplay/Wather/Weather_check.h"

#include <set>

#include "engine/localization/localization.h"
#include "game/content/ContentCheck.h"
#include "game/gameplay/Gameplay_settings.h"

namespace rh {

const std::vector<std::string>& weather_term_keys() {
  static const std::vector<std::string> keys = {"Weather_Rain", "Weather_Snow", "Weather_DustStorm", "Weather_Sunny"};
  return keys;
}

namespace {

// The pointers lead into `w`, so use the list only while those settings live unchanged.
std::vector<const Particle_preset*> all_presets(const Weather_scene_settings& w) {
  std::vector<const Particle_preset*> out;
  for (const auto* list : {&w.rain.systems, &w.snow.systems, &w.dust.systems})
    for (const auto& p : *list) out.push_back(&p);
  for (const auto* p : {&w.wind, &w.smoke.big, &w.smoke.small, &w.smoke.sparks, &w.smoke.fire}) out.push_back(p);
  return out;
}

}  // namespace

void check_weather_content(const eng::Localization& texts, const std::filesystem::path& root,
                           std::vector<ContentProblem>& out) {
  const std::string file = "scenes/gameplay.json";
  Gameplay_settings s;
  std::vector<ContentProblem> reading;  // reported by the run scene's own check
  if (!read_gameplay_settings(root / "scenes" / "gameplay.json", s, reading)) return;
  for (const auto& p : weather_settings_problems(s.weather)) {
    // "weather.wind.rate: 0 up to 10000 a second" splits into the field "weather.wind.rate" and
    // the message after the colon and space.
    const auto colon = p.find(": ");
    out.push_back({file, p.substr(0, colon), p.substr(colon + 2)});
  }
  // A set, so a picture shared by several presets is reported once.
  std::set<std::string> sprites;
  for (const Particle_preset* p : all_presets(s.weather))
    if (!p->sprite.empty()) sprites.insert(p->sprite);
  // With an error code the disk test does not throw; a path it cannot examine counts as missing.
  std::error_code ec;
  for (const auto& sprite : sprites)
    if (!std::filesystem::is_regular_file(root / sprite, ec)) out.push_back({sprite, "", "missing (a weather or smoke picture)"});
  for (const auto& code : texts.language_codes())
    for (const auto& k : weather_term_keys())
      if (!texts.lookup(code, k).found()) out.push_back({"localization", k, "no text in " + code});
}

std::string rain_noise_curves(const std::filesystem::path& root, std::vector<ContentProblem>& problems) {
  Gameplay_settings s;
  if (!read_gameplay_settings(root / "scenes" / "gameplay.json", s, problems)) return {};
  std::string text;
  for (auto [name, r] : {std::pair<const char*, Rain_settings*>{"rain", &s.weather.rain}, {"snow", &s.weather.snow}}) {
    // Changes the local settings only; the file stays as it was.
    r->preset.GeneratePerlinNoise();
    text += std::string("weather.") + name + ".preset.noiseCurve: " + eng::saved::to_json(r->preset.noiseCurve).dump() + "\n";
  }
  return text;
}

}  // namespace rh
