/*
 * Keeps named surfaces in a map that owns them, and fills it by drawing one camera through a
 * temporary headless Video and Graphics. The result is put in the map only once the copy has
 * succeeded, so a failed render leaves an earlier picture of that name in place.
 */
#include "engine/render/memory_picture.h"

#include <unordered_map>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/video.h"

namespace eng {

MemoryPictures& memory_pictures() {
  static MemoryPictures pictures;
  return pictures;
}

MemoryPictures::~MemoryPictures() { clear(); }

void MemoryPictures::put(const std::string& path, SDL_Surface* surface) {
  Entry& e = entries_[path];
  // Putting the same surface again must not free it, yet it still gets a new generation below.
  if (e.surface && e.surface != surface) SDL_FreeSurface(e.surface);
  e.surface = surface;
  // One counter serves all paths and survives remove and clear, so a name put again does not
  // repeat an old generation.
  e.generation = ++generation_;
}

const MemoryPictures::Entry* MemoryPictures::find(const std::string& path) const {
  auto it = entries_.find(path);
  return it == entries_.end() ? nullptr : &it->second;
}

void MemoryPictures::remove(const std::string& path) {
  auto it = entries_.find(path);
  if (it == entries_.end()) return;
  if (it->second.surface) SDL_FreeSurface(it->second.surface);
  entries_.erase(it);
}

void MemoryPictures::clear() {
  for (auto& [path, e] : entries_)
    if (e.surface) SDL_FreeSurface(e.surface);
  entries_.clear();
}

size_t MemoryPictures::count() const { return entries_.size(); }

bool render_camera_to_picture(World& world, const Camera& camera, int w, int h, const std::string& path) {
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192 || !is_memory_picture(path)) {
    log_error("Memory picture {}: bad size {}x{} or name", path, w, h);
    return false;
  }
  // The temporary Graphics overwrites the global screen size, so it is saved here and restored
  // after the block.
  const Vec2 screen = screen_size();
  std::unique_ptr<Video> video = Video::open_headless(w, h);
  if (!video) return false;
  SDL_Surface* out = nullptr;
  {
    Graphics g(*video);  // sets the screen size to w×h for the camera's mapping
    video->begin_frame();
    g.draw().clear(camera.background);
    g.draw_camera(world, camera);
    // The CPU rasteriser draws at flush, so copying the surface any sooner would miss pending
    // triangles.
    g.draw().flush();
    out = SDL_DuplicateSurface(video->surface());
  }
  set_screen_size(screen);
  if (!out) {
    log_error("Memory picture {}: copy failed: {}", path, SDL_GetError());
    return false;
  }
  memory_pictures().put(path, out);
  return true;
}

}  // namespace eng
