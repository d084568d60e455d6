#pragma once
// The game's clips: each a name (the file data/audio/<name>.ogg), what it is, and how it is made.
#include <string>
#include <vector>

#include "synth.h"

namespace soundgen {

struct ClipRecipe {
  std::string name;
  std::string about;
  bool loop = false;
  Buffer (*make)() = nullptr;
};

const std::vector<ClipRecipe>& recipes();

}  // namespace soundgen
