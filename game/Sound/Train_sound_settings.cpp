/*
 * Checks the designers' train sound values and clips and appends one problem per broken rule to
 * the caller's list. It reads the gameplay settings once, tests single numbers and ranges first,
 * then gathers every clip path with its field name and tries to load each one. A failed rule
 * doesn't stop the later ones, so one pass reports them all.
 */
#include "game/Sound/Train_sound_settings.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/audio/clip.h"
#include "game/content/ContentCheck.h"
#include "game/gameplay/Gameplay_settings.h"

namespace rh {

void check_train_sound_content(const std::filesystem::path& root, std::vector<ContentProblem>& out) {
  const std::string file = "scenes/gameplay.json";
  Gameplay_settings all;
  std::vector<ContentProblem> ignored;  // the run's own check reports a file that does not read
  if (!read_gameplay_settings(root / "scenes" / "gameplay.json", all, ignored)) return;
  const Train_sound_settings& s = all.train_sound;
  // Conditions state what must hold, so a NaN, which fails every comparison used here, is reported
  // too.
  auto need = [&](bool ok, const std::string& field, const std::string& message) {
    if (!ok) out.push_back({file, "train_sound." + field, message});
  };
  need(s.DistBetweenRails > 0, "DistBetweenRails", "rail joints need a distance above 0");
  need(s.speedSmoothVolume > 0, "speedSmoothVolume", "the loops need a fade rate above 0");
  need(s.volumeUpBeepSpeed > 0 && s.volumeDownBeepSpeed > 0, "volumeUpBeepSpeed", "the horn's fade rates above 0");
  need(s.ScrabTimer.x > 0 && s.ScrabTimer.x <= s.ScrabTimer.y, "ScrabTimer", "seconds above 0, x at most y");
  // Zero is refused and 4 is accepted; the two ends are tested separately, so their order is free.
  for (auto [name, r] : {std::pair{"pitch", s.pitch}, {"pitchPower", s.pitchPower}, {"pitchBeep", s.pitchBeep},
                         {"pitchChooh", s.pitchChooh}})
    need(r.x > 0 && r.y > 0 && r.x <= 4 && r.y <= 4, name, "a pitch between 0 and 4");
  // Both bounds are inclusive, so silence at 0 is valid, and a falling range such as (0.6, 0)
  // passes.
  for (auto [name, r] : {std::pair{"volumeWheelKnocks", s.volumeWheelKnocks}, {"volumeScrab", s.volumeScrab},
                         {"volumeSlide", s.volumeSlide}, {"volumeSlideStop", s.volumeSlideStop},
                         {"volumePower", s.volumePower}, {"volumeSand", s.volumeSand}, {"volumewater", s.volumewater},
                         {"volumeChooh", s.volumeChooh}})
    need(r.x >= 0 && r.y >= 0 && r.x <= 1 && r.y <= 1, name, "volumes from 0 to 1");
  for (auto [name, v] : {std::pair{"volumeTransmition", s.volumeTransmition}, {"volumeToggle", s.volumeToggle},
                         {"volumelampSignal", s.volumelampSignal}, {"volumelampEngineBang", s.volumelampEngineBang},
                         {"volumeBeepSound", s.volumeBeepSound}})
    need(v >= 0 && v <= 1, name, "a volume from 0 to 1");
  need(s.WheelKnocks.size() >= 2, "WheelKnocks", "at least two knocks (the last one is never drawn)");

  // Pairs of field name and path; the index in the name, as in WheelKnocks[1], points the designer
  // to the exact entry.
  std::vector<std::pair<std::string, std::string>> clips;
  for (size_t i = 0; i < s.WheelKnocks.size(); ++i) clips.push_back({fmt::format("WheelKnocks[{}]", i), s.WheelKnocks[i]});
  for (size_t i = 0; i < s.ScrabConctuctions.size(); ++i)
    clips.push_back({fmt::format("ScrabConctuctions[{}]", i), s.ScrabConctuctions[i]});
  for (auto [name, path] : {std::pair{"ScrabBackground", &s.ScrabBackground}, {"Slide", &s.Slide}, {"brakeStop", &s.brakeStop},
                            {"Power", &s.Power}, {"Sand", &s.Sand}, {"water", &s.water}, {"Transmition", &s.Transmition},
                            {"Toggle", &s.Toggle}, {"lampSignal", &s.lampSignal}, {"EngineBang", &s.EngineBang},
                            {"BeepSound", &s.BeepSound}, {"ChoohSound", &s.ChoohSound}})
    clips.push_back({name, *path});
  for (const auto& [field, path] : clips) {
    if (path.empty()) {
      need(false, field, "no clip");
      continue;
    }
    // Any two dots in a row are refused, even inside a file name such as a..b.ogg. Both this and
    // the empty case skip the load below, so a clip gets at most one problem.
    if (path.find("..") != std::string::npos || std::filesystem::path(path).is_absolute()) {
      need(false, field, "clip path \"" + path + "\" must stay inside the content folder");
      continue;
    }
    // The clip is really loaded, so a file that exists but can't be decoded is reported as well.
    need(eng::load_sound(std::filesystem::absolute(root / path).string()) != nullptr, field, "clip \"" + path + "\" is missing or does not decode");
  }
}

}  // namespace rh
