#include "game/content/SvgCheck.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <string_view>

#include "engine/core/outside_file.h"

namespace rh {

namespace {

// The text opens with an <svg> element, after an XML declaration, comments or a doctype.
bool opens_as_svg(std::string_view text) {
  size_t at = 0;
  if (text.starts_with("\xEF\xBB\xBF")) at = 3;
  for (;;) {
    at = text.find_first_not_of(" \t\r\n", at);
    if (at == std::string_view::npos) return false;
    if (text.compare(at, 4, "<svg") == 0) return true;
    std::string_view close;
    if (text.compare(at, 4, "<!--") == 0) close = "-->";
    else if (text.compare(at, 2, "<?") == 0) close = "?>";
    else if (text.compare(at, 2, "<!") == 0) close = ">";
    else return false;
    at = text.find(close, at);
    if (at == std::string_view::npos) return false;
    at += close.size();
  }
}

}  // namespace

void check_svg_files(const std::filesystem::path& root, std::vector<ContentProblem>& problems) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(root / "sprites", ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->path().extension() == ".svg") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    const std::string name = fs::relative(path, root, ec).generic_string();
    eng::outside::FileText file = eng::outside::read_file(path, eng::outside::kMaxContentBytes, "Sprite");
    if (!file.ok()) {
      problems.push_back({name, "", "cannot be read: " + file.problem});
      continue;
    }
    if (!opens_as_svg(file.text)) {
      problems.push_back({name, "", "not an SVG image (no <svg> element opens it)"});
      continue;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(file.text.data(), int(file.text.size()));
    SDL_Surface* image = rw ? IMG_LoadSVG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!image) {
      problems.push_back({name, "", std::string("the SVG image cannot be drawn: ") + IMG_GetError()});
      continue;
    }
    SDL_FreeSurface(image);
  }
}

}  // namespace rh
