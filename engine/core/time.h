#pragma once
// Clock of the world. "Game" time is scaled by time_scale and stops at 0; "real" (unscaled)
// time always runs. Both advance only by the frame times the frame driver hands the world, so a
// headless run with fixed 1/60 s frames is reproducible, and tests can step the clock.
#include <cstdint>

namespace eng {

struct Time {
  // Length of the current frame in game time (inside a physics step: the fixed step).
  float delta_time = 0.0f;
  float unscaled_delta_time = 0.0f;
  // Physics runs in fixed steps of this length, from an accumulator of game time.
  float fixed_delta_time = 0.02f;
  // A frame longer than this (in game time) is cut to it: a slow frame runs at most a few
  // physics steps and the game slows down rather than spiralling.
  float maximum_delta_time = 0.1f;
  float time_scale = 1.0f;

  // Time since start.
  double time = 0.0;           // game time
  double unscaled_time = 0.0;  // real time
  double fixed_time = 0.0;     // game time at the last physics step

  int64_t frame_count = 0;
  bool in_fixed_step = false;
};

}  // namespace eng
