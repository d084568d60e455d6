/*
 * Runs a frame from clearing to present: the world's live cameras draw in depth order from one
 * shared sorted list, then the overlays follow, and the batch is flushed before the draw calls are
 * counted. draw_camera takes the same drawing path for a single camera, without clearing or
 * presenting the frame. The newest Graphics becomes the current one and sets the global screen
 * size.
 */
#include "engine/render/graphics.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"

namespace eng {

namespace {
Graphics* g_current = nullptr;
Vec2 g_screen{1280, 720};

// Touching edges count as overlap, so a flat rectangle lying exactly on the border of the view is
// still drawn.
bool overlaps(Rect a, Rect b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}
}  // namespace

Vec2 screen_size() { return g_screen; }
void set_screen_size(Vec2 size) { g_screen = size; }

Graphics* Graphics::current() { return g_current; }

Graphics::Graphics(Video& video)
    : video_(video),
      draw_(video.renderer()),
      textures_(video.renderer(), video.surface() != nullptr),
      text_(video.renderer(), video.surface() != nullptr) {
  draw_.set_cpu_target(video.surface());
  previous_ = g_current;
  g_current = this;
  set_screen_size({float(video.width()), float(video.height())});
}

void Graphics::set_cpu_raster(bool on) {
  // A window whose frame the CPU draws has no renderer target to fall back on.
  cpu_wanted_ = on || video_.window() != nullptr;
  draw_.set_cpu_target(cpu_wanted_ ? video_.surface() : nullptr);
}

Graphics::~Graphics() {
  // Hands back to the instance that was current at construction, so a short-lived Graphics can
  // nest inside a longer one. An instance that is not current leaves g_current alone.
  if (g_current == this) g_current = previous_;
}

void Graphics::draw_frame(World& world) {
  stats_ = FrameStats{};
  draw_.reset_stats();
  video_.begin_frame();
  if (cpu_wanted_) draw_.set_cpu_target(video_.surface());  // follows a resized frame
  set_screen_size({float(video_.width()), float(video_.height())});
  draw_.clear(clear_color);

  // Cameras by depth; each draws the sorted list of world drawables.
  std::vector<Camera*> cams;
  for (Camera* c : Camera::all())
    if (&c->world() == &world && c->live()) cams.push_back(c);
  // The sort is stable, so cameras of equal depth keep their order from Camera::all().
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

  std::vector<Renderable*> items = sorted_items(world);
  for (Camera* cam : cams) draw_items(*cam, items);
  on_draw_overlay.raise(*this);
  draw_.flush();
  stats_.draw_calls = draw_.draw_calls();
  text_.end_frame();
  video_.present();
}

std::vector<Renderable*> Graphics::sorted_items(World& world) {
  std::vector<Renderable*> items;
  items.reserve(Renderable::all().size());
  for (Renderable* it : Renderable::all())
    if (&it->world() == &world && it->live()) items.push_back(it);
  std::sort(items.begin(), items.end(), [](const Renderable* a, const Renderable* b) {
    if (a->sorting_layer != b->sorting_layer) return a->sorting_layer < b->sorting_layer;
    if (a->order_in_layer != b->order_in_layer) return a->order_in_layer < b->order_in_layer;
    // The sequence breaks ties, since std::sort does not keep equal items in order.
    return a->sequence() < b->sequence();
  });
  return items;
}

void Graphics::draw_camera(World& world, const Camera& cam) { draw_items(cam, sorted_items(world)); }

void Graphics::draw_items(const Camera& cam, const std::vector<Renderable*>& items) {
  Rect px = cam.pixel_rect();
  // The corner is truncated but the size is rounded: a width of 639.6 becomes 640.
  SDL_Rect clip{int(px.x), int(px.y), int(px.w + 0.5f), int(px.h + 0.5f)};
  draw_.set_clip(&clip);
  if (cam.clear) {
    Color b = cam.background;
    draw_.fill_rect(clip, {b.r, b.g, b.b, 1.0f});
  }
  Rect view = cam.world_rect();
  for (Renderable* it : items) {
    Rect wb = it->world_bounds();
    // Bounds with neither width nor height skip the culling test, so a renderable that reports
    // none still gets its draw call.
    if ((wb.w > 0 || wb.h > 0) && !overlaps(wb, view)) continue;
    it->draw(*this, cam);
  }
  draw_.set_clip(nullptr);
}

}  // namespace eng
