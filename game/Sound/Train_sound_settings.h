#pragma once
// The train's sound in the run, as the designers tune it: the `train_sound` section of
// data/scenes/gameplay.json. Clips are paths below the content folder (data/audio/*.ogg, made by
// tools/railhaul-soundgen); every range is an (x, y) pair that a quantity is mapped onto.
// docs/content.md explains the values.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/saved_text.h"

namespace rh {

struct ContentProblem;

struct Train_sound_settings {
  std::string _comment;
  float speedSmoothVolume = 6;
  // Rail joints. The axles' x offsets are taken from the locomotive itself when
  // `wheelsFromTrain` is set and it has wheels; else `wheelsDelta` holds them.
  float DistBetweenRails = 50;
  bool wheelsFromTrain = true;
  std::vector<float> wheelsDelta;
  std::vector<std::string> WheelKnocks;
  eng::Vec2 pitch{0.9f, 1.1f};
  eng::Vec2 volumeWheelKnocks{0.2f, 0.3f};
  // Structure screech.
  std::vector<std::string> ScrabConctuctions;
  eng::Vec2 ScrabTimer{3, 8};
  std::string ScrabBackground;
  eng::Vec2 volumeScrab{0, 0.4f};
  // Wheel slide.
  std::string Slide, brakeStop;
  eng::Vec2 volumeSlide{0, 0.6f}, volumeSlideStop{0, 0.6f};
  // Engine (the clip stands in when a locomotive's record names none).
  std::string Power;
  eng::Vec2 volumePower{0.25f, 0.8f}, pitchPower{0.8f, 1.5f};
  // Sand and water feed.
  std::string Sand, water;
  eng::Vec2 volumeSand{0, 0.5f}, volumewater{0, 0.5f};
  // One-shots.
  std::string Transmition, Toggle, lampSignal, EngineBang;
  float volumeTransmition = 0.7f, volumeToggle = 0.6f, volumelampSignal = 0.5f, volumelampEngineBang = 1;
  // Horn (the clip stands in when a locomotive's record names none) and steam puff.
  std::string BeepSound;
  float volumeBeepSound = 0.8f, volumeUpBeepSpeed = 12, volumeDownBeepSpeed = 4;
  eng::Vec2 pitchBeep{0.95f, 1.05f};
  std::string ChoohSound;
  eng::Vec2 volumeChooh{0.1f, 0.45f}, pitchChooh{0.9f, 1.2f};

  RH_SAVED_FIELDS(_comment, speedSmoothVolume, DistBetweenRails, wheelsFromTrain, wheelsDelta, WheelKnocks, pitch,
                  volumeWheelKnocks, ScrabConctuctions, ScrabTimer, ScrabBackground, volumeScrab, Slide, brakeStop,
                  volumeSlide, volumeSlideStop, Power, volumePower, pitchPower, Sand, water, volumeSand, volumewater,
                  Transmition, Toggle, lampSignal, EngineBang, volumeTransmition, volumeToggle, volumelampSignal,
                  volumelampEngineBang, BeepSound, volumeBeepSound, volumeUpBeepSpeed, volumeDownBeepSpeed, pitchBeep,
                  ChoohSound, volumeChooh, pitchChooh)
};

// Designer rules beyond kinds, and every clip named (here and by the locomotives) present and
// readable below `root`. Called by the content checker.
void check_train_sound_content(const std::filesystem::path& root, std::vector<ContentProblem>& out);

}  // namespace rh
