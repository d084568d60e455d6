#pragma once
// A headless stage for the service windows: a world with its engine systems and a small
// off-screen frame (640×360, so a canvas unit is a third of a pixel), in-memory settings, and
// helpers that press UI objects by name and measure regions of the drawn frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/app/systems.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace rh::test {

struct RegionStats {
  eng::Color mean;
  float bright_share = 0;  // share of pixels with a channel above 0.75
};

class ViewsStage : public ::testing::Test {
 protected:
  static constexpr int kW = 640, kH = 360;

  ViewsStage() {
    eng::install_prefs(&prefs);
    eng::log::set_stderr(false);
    world.register_scene("stage", [](eng::Scene&) {});
    world.register_scene("next", [](eng::Scene&) {});
    world.load_scene("stage");
    world.step(1.0 / 60);
    eng::GameObject* cam = world.create_object("Main Camera");
    cam->set_tag("MainCamera");
    cam->add_component<eng::Camera>()->background = {0.2f, 0.6f, 0.25f, 1};  // the "game": green
    world.step(1.0 / 60);
  }
  ~ViewsStage() override { eng::install_prefs(nullptr); }

  virtual void each_frame() {}
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      world.step(1.0 / 60);
      each_frame();
    }
  }
  void run(double seconds) { frames(int(seconds * 60 + 0.5)); }
  eng::FrameImage frame() {
    systems.draw();
    return systems.read_frame();
  }
  // Saves the frame as <name>.png in the folder RAILHAUL_VIEWS_SHOTS names (to look at by eye).
  void shot(const std::string& name) {
    if (const char* dir = std::getenv("RAILHAUL_VIEWS_SHOTS")) {
      systems.draw();
      systems.save_png(std::string(dir) + "/" + name + ".png");
    }
  }
  // The frame rectangle (pixels, y down) of a named, active UI object; empty when none.
  eng::Rect rect_of(const std::string& name) {
    eng::GameObject* o = world.find(name);
    auto* rt = o ? o->get_component<eng::RectTransform>() : nullptr;
    if (!rt) return {};
    eng::ui::collect(world);  // lays out every canvas
    return rt->screen_rect();
  }
  // Presses a named object as a player would: a click at its centre. False when no active
  // object of that name is on screen.
  bool click(const std::string& name) {
    eng::Rect r = rect_of(name);
    if (r.w <= 0 || r.h <= 0) return false;
    eng::input().inject_click({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    frames(2);
    return true;
  }
  static RegionStats stats(const eng::FrameImage& f, eng::Rect r) {
    RegionStats s;
    double sr = 0, sg = 0, sb = 0;
    int n = 0, bright = 0;
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
      for (int x = int(r.x); x < int(r.x + r.w); ++x) {
        eng::Color c = f.at(x, y);
        sr += c.r, sg += c.g, sb += c.b, ++n;
        if (c.r > 0.75f || c.g > 0.75f || c.b > 0.75f) ++bright;
      }
    if (n) s.mean = {float(sr / n), float(sg / n), float(sb / n), 1}, s.bright_share = float(bright) / n;
    return s;
  }
  // The game's green shows through (nothing covers this pixel).
  static bool game_visible(const eng::FrameImage& f, int x, int y) {
    eng::Color c = f.at(x, y);
    return c.g > 0.5f && c.r < 0.3f;
  }

  eng::Prefs prefs;
  eng::World world;
  eng::Systems systems{world, [] {
                         eng::SystemsOptions o;
                         o.headless_video = true;
                         o.width = kW;
                         o.height = kH;
                         return o;
                       }()};
};

}  // namespace rh::test
