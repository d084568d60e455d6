// The loading scenes: "loader" between any two scenes and "SplashLoader" after the start
// scene. Both show the loading picture (which dissolves in as the bar fills), the bar, a line
// of text and the version; the Loader component does the loading.
#include "engine/ui/rect_transform.h"
#include "game/AnimPropertyLoadScreen.h"
#include "game/inter_scene/Loader.h"
#include "game/inter_scene/Loader_settings.h"
#include "game/scenes/Scene_ui.h"
#include "game/scenes/Scenes.h"
#include "game/setTextureFromTransferData.h"

namespace rh::scenes {

namespace {

void build_loading_screen(eng::Scene& scene, const std::string& caption) {
  const eng::Color night{0.09f, 0.09f, 0.12f, 1};
  eng::GameObject* canvas = make_backdrop(scene, night);

  auto* picture = make_element(canvas, "LoadingPicture", {1600, 700}, {0, 90})->add_component<eng::Image>();
  picture->sprite = "sprites/flow/loading_picture.svg";
  picture->raycast_target = false;
  // The route the map planned, framed at the picture's lower right (removed when none was
  // handed over).
  auto* route = make_element(canvas, "RoutePicture", {416, 240}, {560, -120})->add_component<eng::Image>();
  route->raycast_target = false;
  route->game_object().add_component<setTextureFromTransferData>();
  const eng::Color frame{0.98f, 0.93f, 0.82f, 0.95f};
  make_panel(&route->game_object(), "FrameTop", {428, 6}, {0, 123}, frame)->raycast_target = false;
  make_panel(&route->game_object(), "FrameBottom", {428, 6}, {0, -123}, frame)->raycast_target = false;
  make_panel(&route->game_object(), "FrameLeft", {6, 252}, {-211, 0}, frame)->raycast_target = false;
  make_panel(&route->game_object(), "FrameRight", {6, 252}, {211, 0}, frame)->raycast_target = false;
  make_text(canvas, "Logo", "RAILHAUL", {1200, 160}, {0, 90}, 130, {0.98f, 0.93f, 0.82f, 1},
                         eng::FontStyle::bold);

  make_text(canvas, "Caption", caption, {1200, 70}, {0, -330}, 44, {0.9f, 0.9f, 0.92f, 1});

  eng::GameObject* bar = make_element(canvas, "Progress", {1400, 34}, {0, -410});
  auto* track = bar->add_component<eng::Image>();
  track->color = {0.25f, 0.25f, 0.3f, 1};
  track->raycast_target = false;
  auto* slider = bar->add_component<eng::Slider>();
  slider->set_interactable(false);
  eng::GameObject* fill = make_stretched(bar, "Fill");
  auto* fill_img = fill->add_component<eng::Image>();
  fill_img->color = {0.96f, 0.66f, 0.22f, 1};
  fill_img->raycast_target = false;
  slider->fill_rect = fill->get_component<eng::RectTransform>();
  // The bar keeps its colours when not interactable.
  slider->colors.disabled = slider->colors.normal;

  auto* version = make_text(canvas, "Version", "", {600, 50}, {620, -500}, 30, {0.6f, 0.6f, 0.65f, 1});
  version->alignment = eng::TextAnchor::middle_right;

  eng::GameObject* settings = scene.create_object("Loader_settings");
  settings->add_component<Loader_settings>()->scene = scene.name();

  auto* anim = picture->game_object().add_component<AnimPropertyLoadScreen>();
  anim->_image = picture;

  auto* loader = scene.create_object("Loader")->add_component<Loader>();
  loader->MinTime = Flow_settings::get().MinTime;
  loader->slider = slider;
  loader->Version = version;
  loader->SplashLoader = anim;

  add_keeper(scene);
}

}  // namespace

void build_loader(eng::Scene& scene) { build_loading_screen(scene, term("flow_loading", "Loading…")); }

void build_SplashLoader(eng::Scene& scene) { build_loading_screen(scene, term("flow_first_loading", "Getting the trains ready…")); }

}  // namespace rh::scenes
