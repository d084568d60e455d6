/*
 * Finds the .svg files below sprites/ and puts each through four tests: it can be read, an svg
 * element opens it, that element states a size, and SDL_image can draw it. The first test that
 * fails ends the work on that file, so each adds at most one problem. The text tests come before
 * the drawing so that the loader only meets files that have a size.
 */
#include "game/content/SvgCheck.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/core/outside_file.h"

namespace rh {

namespace {

// The <svg> element's opening tag, after an XML declaration, comments or a doctype; empty
// when the text does not open with one.
std::string_view svg_tag(std::string_view text) {
  // Starts behind the three bytes of a UTF-8 byte order mark, if there is one.
  size_t at = 0;
  if (text.starts_with("\xEF\xBB\xBF")) at = 3;
  for (;;) {
    at = text.find_first_not_of(" \t\r\n", at);
    if (at == std::string_view::npos) return {};
    if (text.compare(at, 4, "<svg") == 0) {
      const size_t end = text.find('>', at);
      return end == std::string_view::npos ? std::string_view() : text.substr(at, end + 1 - at);
    }
    // A comment also begins with "<!", so it must be tested first; otherwise a ">" inside the
    // comment would be taken for its end.
    std::string_view close;
    if (text.compare(at, 4, "<!--") == 0) close = "-->";
    else if (text.compare(at, 2, "<?") == 0) close = "?>";
    else if (text.compare(at, 2, "<!") == 0) close = ">";
    else return {};
    at = text.find(close, at);
    if (at == std::string_view::npos) return {};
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
  // Directory order is unspecified; sorting keeps the problems in the same order from run to run.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    // Named relative to the root with forward slashes, so messages read the same on every
    // platform.
    const std::string name = fs::relative(path, root, ec).generic_string();
    eng::outside::FileText file = eng::outside::read_file(path, eng::outside::kMaxContentBytes, "Sprite");
    if (!file.ok()) {
      problems.push_back({name, "", "cannot be read: " + file.problem});
      continue;
    }
    const std::string_view tag = svg_tag(file.text);
    if (tag.empty()) {
      problems.push_back({name, "", "not an SVG image (no <svg> element opens it)"});
      continue;
    }
    // The loader takes its size from width and height or from the viewBox (and does not free
    // what it parsed of an image without one).
    auto has = [&](std::string_view attribute) {
      // Counts a match only after white space, so "stroke-width=" does not pass for "width="; a
      // rejected match moves the search on by one character. The cast is needed because isspace is
      // undefined for negative char values.
      for (size_t at = tag.find(attribute); at != std::string_view::npos; at = tag.find(attribute, at + 1))
        if (at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]))) return true;
      return false;
    };
    if (!(has("width=") && has("height=")) && !has("viewBox=")) {
      problems.push_back({name, "", "the SVG image has no size (width and height, or a viewBox)"});
      continue;
    }
    // The stream reads straight from file.text without copying, so the text must live until the
    // stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(file.text.data(), int(file.text.size()));
    SDL_Surface* image = rw ? IMG_LoadSVG_RW(rw) : nullptr;
    // IMG_LoadSVG_RW leaves the stream open, so it is closed here whether or not the drawing
    // worked.
    if (rw) SDL_RWclose(rw);
    if (!image) {
      problems.push_back({name, "", std::string("the SVG image cannot be drawn: ") + IMG_GetError()});
      continue;
    }
    SDL_FreeSurface(image);
  }
}

}  // namespace rh
