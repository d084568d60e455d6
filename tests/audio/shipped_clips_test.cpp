// The shipped clips of data/audio: every one decodes, is audible and stays below full scale; the
// loops join their end to their start without a click (the step across the seam is no bigger
// than the clip's own steps), so a looping source never ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/audio/clip.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAudio = fs::path(RAILHAUL_SOURCE_DIR) / "data" / "audio";

bool is_loop(const std::string& name) {
  return name.find("_loop") != std::string::npos || name.rfind("engine_", 0) == 0;
}

TEST(ShippedClips, EveryClipDecodesAndEveryLoopIsSeamless) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(kAudio))
    if (e.path().extension() == ".ogg") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 30u);
  int loops = 0;
  for (const auto& f : files) {
    SCOPED_TRACE(f.filename().string());
    eng::ClipRef c = eng::load_ogg(f.string());
    ASSERT_NE(c, nullptr);
    ASSERT_GT(c->samples.size(), 1000u);
    int peak = 0;
    double sum = 0;
    for (int16_t v : c->samples) {
      peak = std::max(peak, std::abs(int(v)));
      sum += double(v) * v;
    }
    const double rms = std::sqrt(sum / double(c->samples.size())) / 32768.0;
    EXPECT_GT(rms, 0.03) << "audible";
    EXPECT_LT(peak, 32767) << "no clipping";
    if (!is_loop(c->name)) continue;
    ++loops;
    // The 99th percentile of the steps between neighbouring samples inside the clip.
    std::vector<int> steps;
    for (size_t i = 1; i < c->samples.size(); ++i) steps.push_back(std::abs(c->samples[i] - c->samples[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 99 / 100), steps.end());
    const int typical = steps[steps.size() * 99 / 100];
    const int seam = std::abs(c->samples.front() - c->samples.back());
    EXPECT_LE(seam, typical) << "the loop's seam steps " << seam << " where the clip's steps reach " << typical;
  }
  EXPECT_GE(loops, 14);
}

}  // namespace
