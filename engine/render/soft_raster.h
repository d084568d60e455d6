#pragma once
// The CPU rasteriser of the headless frame. SDL's software renderer re-maps its blitter on every
// tinted copy and fills triangles pixel by pixel through generic code; this one draws the same
// picture straight into the frame's ARGB8888 pixels:
//
//   - pictures are kept premultiplied (SoftImage), with the span of every row that is not fully
//     transparent worked out once, so a copy touches only the pixels that can change;
//   - copies, fills and triangles are recorded during the frame and drawn at flush() over
//     horizontal bands of the frame spread across worker threads; each band replays every
//     command in order, so the result does not depend on the number of threads;
//   - blending is "over" with the tint (colour and alpha modulation), four pixels at a time
//     where SSE2 is available.
//
// A SoftImage rides along with its SDL texture as the texture's user data (attach_soft_image),
// so the caches hand out one handle for both drawing paths.
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

struct SoftImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // premultiplied ARGB, row by row
  std::vector<int> row_begin;    // per row: first pixel that is not fully transparent
  std::vector<int> row_end;      // per row: one past the last such pixel (begin == end: empty row)
  bool uniform = false;          // every pixel the same opaque colour: copies become fills
  uint32_t uniform_value = 0;

  // From any surface SDL can convert; null when it cannot.
  static std::unique_ptr<SoftImage> from_surface(SDL_Surface* surface);
};

// Straight (not premultiplied) ARGB of an SDL colour.
inline uint32_t argb(SDL_Color c) {
  return (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b);
}

// The texture keeps `image` (which it then owns) as its user data; destroy_texture frees both.
void attach_soft_image(SDL_Texture* texture, std::unique_ptr<SoftImage> image);
const SoftImage* soft_image_of(SDL_Texture* texture);
void destroy_texture(SDL_Texture* texture);

class SoftRaster {
 public:
  // Draws into `pixels` (ARGB8888, `pitch` bytes a row). Commands recorded before flush().
  void set_target(uint32_t* pixels, int width, int height, int pitch);

  // Clip for what follows (frame pixels); null: the whole frame.
  void set_clip(const SDL_Rect* clip);
  // The whole frame to one colour, ignoring the clip.
  void clear(SDL_Color c);
  // Blended rectangle of one colour.
  void fill(SDL_Rect dst, SDL_Color c);
  // `src` of `image` (texels) to `dst` (frame pixels), nearest sampling when the sizes differ,
  // mirrored on request, modulated by `tint`.
  void copy(const SoftImage* image, SDL_Rect src, SDL_Rect dst, SDL_Color tint, bool flip_x, bool flip_y);
  // Triangles in frame pixels; a null image fills with the vertex colours. Texture coordinates
  // outside 0..1 repeat the image.
  void triangles(const SoftImage* image, const SDL_Vertex* vertices, int count, const int* indices, int index_count);
  // Parallelograms, four corners each in order round the edge (either way round), `count` of
  // them: drawn as one polygon each (half the rows of two triangles), texture coordinates
  // taken from the first three corners. For batches of small quads (particles).
  void quads(const SoftImage* image, const SDL_Vertex* vertices, int count);

  // Draws everything recorded, then forgets it.
  void flush();

  // Threads used by flush (the caller's included); 0 picks from the machine. For tests.
  static void set_threads(int n);
  static int threads();

 private:
  enum class Kind : uint8_t { clear, fill, copy, triangles };
  struct Command {
    Kind kind;
    bool flip_x = false, flip_y = false;
    SDL_Rect bounds{};  // what it may touch: destination ∩ clip
    SDL_Rect clip{};
    SDL_Rect src{}, dst{};
    uint32_t color = 0;  // straight ARGB: fill colour or tint
    const SoftImage* image = nullptr;
    int first_vertex = 0, first_index = 0, index_count = 0;  // quads have no indices: corners in order
    // A large batch of triangles keeps, per band, the list of its triangles that touch the band
    // (offsets into tri_bin_start_; -1: every band looks at every triangle).
    int tri_bins = -1;
    int corners = 3;  // of each polygon of a triangles command: 3, or 4 for quads
  };
  // Batches with at least this many triangles are binned per band.
  static constexpr int kBinnedTriangles = 32;
  static constexpr int kBandRows = 16;
  void draw_band(int band) const;
  void draw_copy(const Command& c, int y0, int y1) const;
  void draw_triangles(const Command& c, int band, int y0, int y1) const;
  void bin_triangles(Command& c);
  void polygons(const SoftImage* image, const SDL_Vertex* vertices, int count, const int* indices, int index_count,
                int corners);
  void push(Command c);

  uint32_t* target_ = nullptr;
  int width_ = 0, height_ = 0, stride_ = 0;  // stride in pixels
  SDL_Rect clip_{};
  std::vector<Command> commands_;
  std::vector<std::vector<int>> bins_;  // per band of kBandRows rows: indices into commands_
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<int> tri_bin_start_;  // per binned command: one start per band, and the end
  std::vector<int> tri_bin_items_;  // triangle offsets (into the command's indices) by band
  std::vector<int> tri_bin_cursor_;
  std::vector<int> tri_bin_band_;   // first and last band of each polygon being binned
};

}  // namespace eng
