/*
 * Hands web addresses to SDL for the browser, or keeps them in a process-wide list when there is
 * no app or it is headless, so callers see success either way.
 */
#include "engine/platform/links.h"

#include <SDL.h>

#include "engine/app/app.h"
#include "engine/core/log.h"

namespace eng {

namespace {
std::vector<std::string>& recorded() {
  static std::vector<std::string> r;
  return r;
}
}  // namespace

bool open_link(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    log_warning("link refused (not a web address): {}", url);
    return false;
  }
  App* app = App::current();
  if (!app || app->headless()) {
    log_info("open link (recorded, no browser in this run) {}", url);
    recorded().push_back(url);
    return true;
  }
  log_info("open link {}", url);
  if (SDL_OpenURL(url.c_str()) != 0) {
    log_warning("cannot open link: {}", SDL_GetError());
    return false;
  }
  return true;
}

const std::vector<std::string>& recorded_links() { return recorded(); }
void clear_recorded_links() { recorded().clear(); }

}  // namespace eng
