/*
 * Builds the wait window in code and switches its parts on and off as the polling loop asks. Make
 * puts LoaderAds on the root and the drawn parts under a content child, then gives the loader a
 * view whose handles point at those parts. LoaderAds drives the view through the AdsWaitView
 * calls, while a click goes the other way, from the button to LoaderAds::close.
 */
#include "game/ADS/LoaderAdsWindow.h"

#include "engine/core/world.h"
#include "engine/services/service_view_kit.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace rh {
namespace {

// Turns the spinner in real time: the window stops the game's clock.
class WaitSpinner : public eng::Component {
 public:
  // One full turn takes 1.2 s; at 60 frames a second each frame adds -5 degrees.
  float degrees_per_second = -300.0f;
  void update() override {
    auto& go = game_object();
    go.set_local_rotation(go.local_rotation() + degrees_per_second * float(world().time().unscaled_delta_time));
  }
};

}  // namespace

eng::GameObject* LoaderAdsWindow::Make(eng::World& world, eng::GameObject* parent) {
  using namespace eng::service_ui;
  eng::GameObject* root = nullptr;
  // A parent without a RectTransform is treated like no parent: the window becomes a root object
  // with its own canvas.
  if (parent && parent->get_component<eng::RectTransform>()) {
    root = stretch(world, "WaiterPanel", parent);
  } else {
    root = world.create_object("WaiterPanel");
    make_canvas(root, kWaitWindowOrder);
  }
  auto* loader = root->add_component<LoaderAds>();
  auto view = std::make_unique<LoaderAdsWindow>();

  // Kept apart from the root so that set_visible can hide the drawing without switching off the
  // object that runs LoaderAds.
  eng::GameObject* content = stretch(world, "LoaderAds_Content", root);
  shade(content);
  eng::GameObject* box = element(world, "LoaderAds_Panel", content, {1000, 560});
  panel(box);
  label(world, "LoaderAds_Title", box, {900, 80}, {0, 190}, term("Services_Wait_title", "Getting the advert ready"), 50,
        kInk, eng::TextAnchor::middle_center, eng::FontStyle::bold);

  eng::GameObject* loading = element(world, "LoaderAds_Loading", box, {900, 260}, {0, -10});
  auto* spin = element(world, "LoaderAds_Spinner", loading, {130, 130}, {0, 50})->add_component<eng::Image>();
  spin->sprite = "sprites/ui/services/spinner.svg";
  spin->raycast_target = false;
  spin->game_object().add_component<WaitSpinner>();
  label(world, "LoaderAds_LoadingText", loading, {880, 80}, {0, -70},
        term("Services_Wait_loading", "The advert is on its way. Please wait a moment…"), 34, kMuted);

  eng::GameObject* offline = element(world, "LoaderAds_Offline", box, {900, 260}, {0, -10});
  auto* icon = element(world, "LoaderAds_OfflineIcon", offline, {120, 120}, {0, 55})->add_component<eng::Image>();
  icon->sprite = "sprites/ui/services/offline.svg";
  icon->raycast_target = false;
  label(world, "LoaderAds_OfflineText", offline, {880, 100}, {0, -70},
        term("Services_Wait_offline", "No internet connection. Connect to the internet and try again."), 34,
        {0.75f, 0.22f, 0.2f, 1});
  // Both blocks share one place in the box, so only one may be on; LoaderAds starts with internet
  // true.
  offline->set_active(false);

  eng::Button* close = button(world, "LoaderAds_Close", box, {360, 100}, {0, -210}, term("Services_Wait_close", "Close"));
  // A handle, not the raw pointer: a click after the loader is gone finds null and does nothing.
  eng::Handle<LoaderAds> target(loader);
  close->on_click.connect([target] {
    if (auto* l = target.get()) l->close();
  });
  close->game_object().set_active(false);

  view->content = content;
  view->loading = loading;
  view->offline = offline;
  view->close = &close->game_object();
  // The loader owns the view from here. Left null, v() would create the logging one and the window
  // would stay on the loading text.
  loader->view = std::move(view);
  return root;
}

void LoaderAdsWindow::show_lines(bool online) {
  if (auto* l = loading.get()) l->set_active(online);
  if (auto* o = offline.get()) o->set_active(!online);
}

void LoaderAdsWindow::show_close_button() {
  if (auto* c = close.get()) c->set_active(true);
}

void LoaderAdsWindow::set_visible(bool visible) {
  if (auto* c = content.get()) c->set_active(visible);
}

}  // namespace rh
