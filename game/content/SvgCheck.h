#pragma once
// The content check of the pack's vector sprites: every SVG file below sprites/ must be a
// regular file within the content size limit that the sprite loader can draw.
#include <filesystem>
#include <vector>

#include "game/content/ContentCheck.h"

namespace rh {

void check_svg_files(const std::filesystem::path& root, std::vector<ContentProblem>& problems);

}  // namespace rh
