#pragma once
// The engine's systems for one World, made and joined to its frame hooks in one place:
// input edges, UI pointer events, tweens, audio and (when there is a video backend) drawing.
// The frame driver makes one; tests make their own around a test World.
#include <filesystem>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/render/graphics.h"
#include "engine/render/video.h"
#include "engine/tween/tween.h"
#include "engine/ui/events.h"
#include "engine/ui/ui_renderer.h"

namespace eng {

struct SystemsOptions {
  // A headless off-screen frame of this size is made at once (tests that read frames).
  bool headless_video = false;
  int width = 1280;
  int height = 720;
  // Try the real audio device (else the silent backend).
  bool audio_device = false;
};

class Systems {
 public:
  Systems(World& world, const SystemsOptions& options = {}, std::unique_ptr<Video> video = nullptr);
  ~Systems();
  Systems(const Systems&) = delete;
  Systems& operator=(const Systems&) = delete;

  static Systems* current();

  World& world() { return world_; }
  Tweens& tweens() { return tweens_; }
  EventSystem& events() { return events_; }
  Audio& audio() { return audio_; }
  Video* video() { return video_.get(); }
  Graphics* graphics() { return graphics_.get(); }

  // Makes the headless frame now when there is no video yet.
  Video* ensure_video(int width, int height);
  // Draws a frame (false without video).
  bool draw();
  FrameImage read_frame() const;
  bool save_png(const std::filesystem::path& file) const;

 private:
  void attach_video(std::unique_ptr<Video> video);

  World& world_;
  Tweens tweens_;
  EventSystem events_;
  Audio audio_;
  std::unique_ptr<Video> video_;
  std::unique_ptr<Graphics> graphics_;
  std::unique_ptr<UiRenderer> ui_;
  ScopedConnection end_frame_;
  Systems* previous_ = nullptr;
};

}  // namespace eng
