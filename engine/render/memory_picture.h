#pragma once
// Pictures made at run time and kept in memory under a name ("memory:<name>"), which sprites
// and UI images draw like any file. A picture is replaced (and the old one freed) by putting a
// new one under the same name; the textures made from it follow on their next draw.
//
// render_camera_to_picture draws what one camera sees into a w×h picture with the CPU
// rasteriser, so it works headless and before the first frame was drawn.
#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace eng {

class World;
class Camera;

// The sprite path of a memory picture.
inline bool is_memory_picture(const std::string& path) { return path.rfind("memory:", 0) == 0; }

class MemoryPictures {
 public:
  struct Entry {
    SDL_Surface* surface = nullptr;  // ARGB8888, owned
    uint64_t generation = 0;         // grows with every put
  };

  ~MemoryPictures();
  // Takes ownership of `surface` (ARGB8888); frees the picture kept under `path` before.
  void put(const std::string& path, SDL_Surface* surface);
  const Entry* find(const std::string& path) const;
  void remove(const std::string& path);
  void clear();
  size_t count() const;

 private:
  std::unordered_map<std::string, Entry> entries_;
  uint64_t generation_ = 0;
};

MemoryPictures& memory_pictures();

// Draws `camera`'s view of `world` (its world drawables, no UI) into a new w×h picture kept under
// `path` (which must start with "memory:"). False (nothing kept) for a bad size or path.
bool render_camera_to_picture(World& world, const Camera& camera, int w, int h, const std::string& path);

}  // namespace eng
