#pragma once
// A game state for record tests: its own Data_manager as Instance, a recording analytics
// service, a hand-moved game clock, an empty localisation and a seeded random source.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/localization/localization.h"
#include "engine/services/analytics.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Data_manager/Game_clock.h"
#include "game/gameplay/TowTrain.h"

class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::install_analytics(&analytics);
    rh::install_game_clock(&clock);
    eng::install_localization(&loc);
    eng::random().seed(12345);
    rh::TowTrain::Instance = nullptr;
    dm = std::make_unique<rh::Data_manager>();
    rh::Data_manager::Instance = dm.get();
  }
  void TearDown() override {
    dm.reset();  // before the clock: pending perk timers cancel themselves
    rh::TowTrain::Instance = nullptr;
    eng::install_localization(nullptr);
    rh::install_game_clock(nullptr);
    eng::install_analytics(nullptr);
  }

  eng::AnalyticsRecorder analytics;
  rh::Manual_game_clock clock;
  eng::Localization loc;
  std::unique_ptr<rh::Data_manager> dm;
};
