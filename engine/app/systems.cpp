/*
 * Builds the systems of one World together and forwards drawing and frame reads to a video backend
 * when there is one. The backend can be handed in, opened headless from the options, or opened
 * later by ensure_video; each way ends in attach_video, which stacks the renderers on it.
 */
#include "engine/app/systems.h"

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace eng {

namespace {
Systems* g_systems = nullptr;
}

Systems* Systems::current() { return g_systems; }

Systems::Systems(World& world, const SystemsOptions& options, std::unique_ptr<Video> video)
    : world_(world), tweens_(world), events_(world), audio_(world, options.audio_device) {
  // Instances nest like a stack, so they have to be destroyed in reverse order of creation.
  previous_ = g_systems;
  g_systems = this;
  input().reset();
  set_screen_size({float(options.width), float(options.height)});
  end_frame_ = world.on_end_of_frame.connect([] { input().end_frame(); });
  if (!video && options.headless_video) video = Video::open_headless(options.width, options.height);
  if (video) attach_video(std::move(video));
}

Systems::~Systems() {
  // Reverse of attach_video: each object here was built on the next one.
  ui_.reset();
  graphics_.reset();
  video_.reset();
  if (g_systems == this) g_systems = previous_;
}

void Systems::attach_video(std::unique_ptr<Video> video) {
  video_ = std::move(video);
  graphics_ = std::make_unique<Graphics>(*video_);
  ui_ = std::make_unique<UiRenderer>(world_, *graphics_);
}

// The size counts only when nothing is attached yet.
Video* Systems::ensure_video(int width, int height) {
  if (!video_) {
    if (auto v = Video::open_headless(width, height)) attach_video(std::move(v));
  }
  return video_.get();
}

bool Systems::draw() {
  if (!graphics_) return false;
  graphics_->draw_frame(world_);
  return true;
}

FrameImage Systems::read_frame() const { return video_ ? video_->read_frame() : FrameImage{}; }

bool Systems::save_png(const std::filesystem::path& file) const {
  if (!video_) {
    log_error("No frame to save as {}", file.string());
    return false;
  }
  return video_->save_png(file);
}

}  // namespace eng
