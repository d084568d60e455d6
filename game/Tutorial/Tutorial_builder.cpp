/*
 * Builds the tutorial UI of one scene from the slide table: a controller, an overlay canvas, and
 * for each row of that scene a hidden panel with its message, arrow, dimming hole and completion
 * sources. The work happens at two moments. Layout, value controls, close actions and gates are
 * wired at once, so the objects they name must already exist; clickable targets, hidden and shown
 * objects and marker positions are resolved in each slide's before_show closure. Callbacks hold
 * engine handles and test them, since either end of a connection may be destroyed first.
 */
#include "game/Tutorial/Tutorial_builder.h"

#include <cmath>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/services/service_view_kit.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/Cargo_loading/Loader/JStick_controller.h"
#include "game/Cargo_loading/Loader/Manipulator.h"
#include "game/Tutorial/TutorialArrow.h"
#include "game/Tutorial/TutorialBlackout.h"
#include "game/Tutorial/TutorialController.h"
#include "game/Tutorial/TutorialMessage.h"
#include "game/Tutorial/TutorialSlide.h"
#include "game/Tutorial/Tutorial_table.h"
#include "game/gameplay/UI/Force_slider.h"
#include "game/gameplay/UI/Mission_Complited_UI.h"
#include "game/gameplay/UI/Transmission_toggle.h"
#include "game/map/UI/Mission_list.h"

namespace rh {
namespace {

constexpr int kTutorialOrder = 20000;  // above the game's canvases, below the service windows
const eng::Color kInk{0.14f, 0.15f, 0.17f, 1};

// Depth-first search that tests the root before its children, so with duplicate names the first
// one met in child order wins. The root must not be null; null comes back when nothing matches.
eng::GameObject* find_named(eng::GameObject* root, const std::string& name) {
  if (root->name() == name) return root;
  for (eng::GameObject* c : root->children())
    if (eng::GameObject* f = find_named(c, name)) return f;
  return nullptr;
}

// Searches the scene's roots in order, so a duplicate name under an earlier root hides a later
// one. Used while building; before_show uses world.find instead.
eng::GameObject* find_in(eng::Scene& scene, const std::string& name) {
  for (eng::GameObject* root : scene.root_objects())
    if (eng::GameObject* f = find_named(root, name)) return f;
  return nullptr;
}

eng::GameObject* element(eng::GameObject* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos) {
  return eng::service_ui::element(eng::world(), name, parent, size, pos);
}

eng::Image* picture(eng::GameObject* parent, const std::string& name, const std::string& sprite, eng::Vec2 size,
                    eng::Vec2 pos) {
  auto* img = element(parent, name, size, pos)->add_component<eng::Image>();
  img->sprite = sprite;
  // Decoration must not take pointer hits, or it would swallow clicks meant for the buttons it
  // overlaps.
  img->raycast_target = false;
  return img;
}

eng::Text* label(eng::GameObject* parent, const std::string& name, const std::string& term, eng::Vec2 size, eng::Vec2 pos,
                 int font) {
  eng::GameObject* o = element(parent, name, size, pos);
  auto* t = o->add_component<eng::Text>();
  t->font_size = font;
  t->color = kInk;
  t->alignment = eng::TextAnchor::middle_center;
  // The string is not written here: the localized component supplies it from the term.
  o->add_component<eng::LocalizedText>()->set_term(term, term);
  return t;
}

// A UI element's rectangle in canvas units: its centre (centre origin, y up) and half size.
struct Canvas_box {
  eng::Vec2 centre;
  eng::Vec2 half;
};

// Nullopt for a world object (it is followed instead, WorldPositionToCanvas).
std::optional<Canvas_box> canvas_box(eng::GameObject* target, eng::Canvas& canvas) {
  // A null target ends the same way as an object without a rectangle, so callers that treat
  // nullopt as a world object have to rule out null first.
  auto* rt = target ? target->get_component<eng::RectTransform>() : nullptr;
  if (!rt) return std::nullopt;
  const eng::Rect r = rt->screen_rect();
  // A canvas that reports no scale yet would otherwise cause a division by zero below.
  const float scale = canvas.scale_factor() > 0 ? canvas.scale_factor() : 1.0f;
  auto* own = canvas.game_object().get_component<eng::RectTransform>();
  const eng::Rect c = own ? own->screen_rect() : eng::Rect{0, 0, 1920, 1080};
  // Both centres are taken in screen pixels, subtracted, then divided by the scale. Y is
  // subtracted the other way round because screen rectangles grow downwards and canvas units
  // upwards. On a 3840 × 2160 screen at scale 2, a target at x 200, y 400, sized 400 × 200, gives
  // the centre (-760, 290) and the half size (100, 50).
  return Canvas_box{{(r.x + r.w * 0.5f - (c.x + c.w * 0.5f)) / scale, ((c.y + c.h * 0.5f) - (r.y + r.h * 0.5f)) / scale},
                    {r.w * 0.5f / scale, r.h * 0.5f / scale}};
}

// The arrow stands off the target's edge on the side it points from, its tip just outside.
eng::Vec2 arrow_offset(float angle_deg, eng::Vec2 half) {
  const float rad = angle_deg * 3.14159265f / 180.0f;
  const eng::Vec2 dir{std::cos(rad), std::sin(rad)};
  // How far the box reaches from its centre along the arrow's direction. With half size (80, 80),
  // an angle of 270 gives 80 and thus the offset (0, 155): the arrow sits above and points down.
  // At 45 degrees the reach is about 113 and the offset about (-133, -133).
  const float edge = std::abs(dir.x) * half.x + std::abs(dir.y) * half.y;
  // Half the side of the 150-unit arrow holder made in build_tutorial; the two sizes have to
  // change together.
  constexpr float kArrowHalf = 75;
  return {-dir.x * (edge + kArrowHalf), -dir.y * (edge + kArrowHalf)};
}

// Offsets from the canvas centre, y up. "bottom" has no line of its own: it and any unlisted word
// take the final return.
eng::Vec2 message_place(const std::string& placement) {
  if (placement == "top") return {0, 330};
  if (placement == "left") return {-420, 0};
  if (placement == "right") return {420, 0};
  if (placement == "center") return {0, 0};
  return {0, -330};
}

// Forwards every value the named control reports to the slide's Ok. The threshold is not compared
// here, and the connection exists from the build on, not just while the slide is visible.
void bind_value(eng::Scene& scene, const Tutorial_slide_row& row, TutorialSlide* slide) {
  if (row.value_of.empty()) return;
  // The control's event keeps the lambda, so it holds a handle and does nothing once the slide is
  // gone.
  eng::Handle<TutorialSlide> s(slide);
  eng::GameObject* control = find_in(scene, row.value_of);
  bool bound = false;
  if (control) {
    // The control is recognised by its component, not its name. The first match in this order
    // wins, so an object carrying two of these components is bound through one of them.
    if (auto* gear = control->get_component<Transmission_toggle>()) {
      gear->ChangeTransmission.connect([s](int v) { if (TutorialSlide* sl = s.get()) sl->Ok(v); });
      bound = true;
    } else if (auto* lever = control->get_component<Force_slider>()) {
      lever->ChangeForce.connect([s](float v) { if (TutorialSlide* sl = s.get()) sl->Ok(v); });
      bound = true;
    } else if (auto* loader = control->get_component<Manipulator>()) {
      loader->OnMoveToPosition.connect([s](int v) { if (TutorialSlide* sl = s.get()) sl->Ok(v); });
      bound = true;
    } else if (auto* stick = control->get_component<JStick_controller>()) {
      stick->OnMoveDeltaAbs.connect([s](float v) { if (TutorialSlide* sl = s.get()) sl->Ok(v); });
      bound = true;
    }
  }
  // Reached both when no object has that name and when the object has none of the four components.
  // The slide is still built, only without a value source.
  if (!bound) eng::log_warning("Tutorial: слайд {} ждёт значения \"{}\", которого в сцене нет", row.id, row.value_of);
}

// Actions are matched by their exact string. A new one needs a branch here and an entry in
// tutorial_action_known, or the content check rejects the row.
void bind_close_action(eng::Scene& scene, const Tutorial_slide_row& row, TutorialSlide* slide) {
  if (row.on_close != "Manipulator.AnimTranslate") return;
  eng::GameObject* root = find_in(scene, "Manipulator");
  Manipulator* m = root ? root->get_component<Manipulator>() : nullptr;
  if (!m) {
    eng::log_warning("Tutorial: слайд {}: в сцене нет погрузчика", row.id);
    return;
  }
  eng::Handle<Manipulator> h(m);
  slide->onClose.connect([h] { if (Manipulator* mm = h.get()) mm->AnimTranslate(); });
}

}  // namespace

TutorialController* build_tutorial(eng::Scene& scene, const std::string& scene_name) {
  eng::World& w = eng::world();
  // Created ahead of the early returns so that the caller gets a controller on every path.
  auto* controller = w.create_object("Tutorial")->add_component<TutorialController>();
  // With the tutorial done, nothing below runs: no canvas, no slides, no gate locks and no link to
  // the result screen.
  if (eng::prefs().get_int("tutorial_done", 0) == 1) return controller;
  const Tutorial_table& table = Tutorial_table::get();
  const int32_t stored = eng::prefs().get_int("tutorial_slide", 0);
  // Equality counts as finished: with 12 as the last id, a stored 12 stops here and a stored 11
  // goes on. The emptiness test is needed because last_id() is 0 for an empty table, which a fresh
  // profile's stored 0 would match.
  if (!table.slides.empty() && stored >= table.last_id()) {
    eng::log_warning("Tutorial: сохранённый слайд {} за последним ({}): показывать нечего", stored, table.last_id());
    return controller;
  }

  eng::GameObject* root = w.create_object("TutorialCanvas");
  root->add_component<eng::RectTransform>();
  auto* canvas = root->add_component<eng::Canvas>();
  canvas->sort_order = kTutorialOrder;

  // One dimming for the scene; each slide that dims is a step of it.
  eng::GameObject* dim_layer = element(root, "Tutorial_Blackout", {1920, 1080}, {0, 0});
  auto* dim_image = dim_layer->add_component<eng::Image>();
  // The layer spans the whole canvas; as a raycast target it would catch the clicks meant for the
  // controls beneath it.
  dim_image->raycast_target = false;
  auto* blackout = dim_layer->add_component<TutorialBlackout>();

  for (const Tutorial_slide_row& row : table.slides) {
    if (row.scene != scene_name) continue;
    const std::string id = std::to_string(row.id);
    eng::GameObject* panel = element(root, "Tutorial_Slide_" + id, {1920, 1080}, {0, 0});
    // Switched off straight away, so the slide stays out of sight while its parts are assembled.
    panel->set_active(false);
    auto* slide = panel->add_component<TutorialSlide>();
    slide->slide_id = row.id;
    slide->time_to_open = row.time_to_open;
    slide->time_to_close = row.time_to_close;
    slide->ShowByEvent = row.ShowByEvent;
    slide->trigger = row.trigger;
    slide->frictionTrain = row.frictionTrain;
    // The row's complete_type goes in under another name here; the other plain settings keep
    // theirs.
    slide->TypeObject_for_event_ok = row.complete_type;
    slide->IntToFunc = row.IntToFunc;
    slide->isMore = row.isMore;
    slide->isLess = row.isLess;
    slide->TimeResume = row.TimeResume;
    slide->EndTutorial = row.EndTutorial;
    slide->DisableAllButtons = row.DisableAllButtons;
    slide->EnableButtonToEventOkGo = row.EnableButtonToEventOkGo;
    slide->StopTrain = row.StopTrain;
    slide->SetNormalUIpositionAfterClose = row.SetNormalUIpositionAfterClose;
    slide->click = row.click;
    slide->offset = {row.offset.x, row.offset.y, 0};

    // The message: a paper panel, or the big pop-up with the conductor between two bars.
    eng::GameObject* msg = element(panel, "Tutorial_Message", {1000, 260}, message_place(row.placement));
    msg->add_component<eng::CanvasGroup>();
    msg->add_component<TutorialMessage>();
    // Where the "next" arrow goes: the message's right end, clear of its text.
    eng::GameObject* next_parent = msg;
    eng::Vec2 next_at{415, -45};
    // The title decides the form: without one the message is a plain panel, with one it becomes
    // the big pop-up with bars and character.
    if (row.title.empty()) {
      picture(msg, "Panel", "sprites/tutorial/message_panel.svg", {1000, 260}, {0, 0});
      // The text is 780 wide and centred at -45, so it ends at 345. The next arrow, 110 wide at
      // 415, begins at 360, which leaves a gap of 15. Moving either one means checking this again.
      label(msg, "Text", row.message, {780, 200}, {-45, 0}, 40);
    } else {
      auto* pop = panel->add_component<TutorialPopUpBig>();
      // Bars on the screen's top and bottom edges and the conductor on the left, each parked
      // out of sight until the pop-up opens.
      auto edge = [&](const char* name, const std::string& sprite, eng::Vec2 size, eng::Vec2 anchor, eng::Vec2 pivot,
                      eng::Vec2 parked) {
        eng::Image* img = picture(panel, name, sprite, size, {0, 0});
        auto* rt = img->game_object().get_component<eng::RectTransform>();
        // Both anchors share one point, so the piece keeps its given size instead of stretching
        // with the canvas. The position is set last because it is measured from the anchor to the
        // pivot.
        rt->anchor_min = rt->anchor_max = anchor;
        rt->pivot = pivot;
        rt->set_anchored_position(parked);
        return img;
      };
      // Parked positions have to clear the piece's own size. The top bar's pivot is its upper
      // edge, so at 220 above the screen its lower edge is still 100 above. The character, 360
      // wide with a centred pivot at -350, ends 170 left of the screen.
      eng::Image* up = edge("BarUp", "sprites/tutorial/bar.svg", {1920, 120}, {0.5f, 1}, {0.5f, 1}, {0, 220});
      eng::Image* down = edge("BarDown", "sprites/tutorial/bar.svg", {1920, 120}, {0.5f, 0}, {0.5f, 0}, {0, -220});
      eng::Image* who = edge("Character", "sprites/tutorial/character.svg", {360, 480}, {0, 0}, {0.5f, 0}, {-350, 90});
      eng::GameObject* area = element(msg, "TextArea", {1100, 340}, {160, 0});
      // Scaled to nothing and, below, fully transparent, so the text does not show before the
      // pop-up brings it in.
      area->set_local_scale({0, 0, 1});
      auto* group = area->add_component<eng::CanvasGroup>();
      group->alpha = 0;
      picture(area, "Panel", "sprites/tutorial/message_panel.svg", {1100, 340}, {0, 0});
      label(area, "Title", row.title, {900, 64}, {-40, 105}, 46)->font_style = eng::FontStyle::bold;
      label(area, "Text", row.message, {880, 190}, {-50, -30}, 38);
      next_parent = area;  // it comes and goes with the text
      // The same clearance as in the plain panel: this text ends at 390 and the arrow begins at
      // 410.
      next_at = {465, -95};
      pop->m_Character = &who->game_object();
      pop->m_LineUp = &up->game_object();
      pop->m_LineDown = &down->game_object();
      pop->m_TextArea = area;
      pop->m_CanvasGroupText = group;
      pop->m_TimeShowCharacter = pop->m_TimeShowLines = pop->m_TimeShowText = 0.4f;
    }

    // What completes it: the slide's own "next" button, named objects of the scene (found when
    // the slide shows: a mission card exists only once the board is filled), a type, or a value.
    for (const std::string& name : row.complete) {
      // Other names are resolved in before_show; only the slide's own button can be made now.
      if (name != "Tutorial_Next") continue;
      eng::GameObject* next = element(next_parent, "Tutorial_Next_" + id, {110, 110}, next_at);
      // Built without picture(), which turns raycasts off: this image has to receive the press for
      // its button.
      auto* img = next->add_component<eng::Image>();
      img->sprite = "sprites/tutorial/next_arrow.svg";
      next->add_component<eng::Button>();
      auto* bob = next->add_component<AnimPropertyTutorArrowNext>();
      bob->m_ArrowImage = img;
      bob->m_ArrowRectTransform = next;
      // Own buttons enter the list before anything found at show time, which is what lets
      // before_show cut the list back by count.
      slide->Event_ok_go.emplace_back(next);
    }
    bind_value(scene, row, slide);
    bind_close_action(scene, row, slide);

    // Markers on what the slide points at and where the dimming's hole goes, placed when the
    // slide shows (following a world object, a map station say); the arrow sits beside its
    // marker pointing at it.
    eng::GameObject* arrow_marker = nullptr;
    if (!row.arrow.empty()) {
      arrow_marker = element(panel, "Tutorial_Target", {160, 160}, {0, 0});
      // The starting offset assumes the marker's own half size of 80. A UI target replaces it with
      // one computed from its real size; a world target does not.
      eng::GameObject* holder = element(arrow_marker, "Tutorial_Arrow", {150, 150}, arrow_offset(row.arrow_angle, {80, 80}));
      holder->set_local_rotation(row.arrow_angle);
      auto* arrow = holder->add_component<TutorialArrow>();
      arrow->m_ArrowIcon = picture(holder, "Icon", "", {150, 150}, {0, 0});
      arrow->m_ArrowSprites = {{0, "sprites/tutorial/arrow_right.svg"},
                               {90, "sprites/tutorial/arrow_up.svg"},
                               {180, "sprites/tutorial/arrow_left.svg"},
                               {270, "sprites/tutorial/arrow_down.svg"}};
    }
    eng::GameObject* hole_marker = nullptr;
    if (!row.dim.empty()) {
      // When the arrow and the dimming name the same object they share one marker, so the target
      // is placed once and both stay together.
      hole_marker = row.dim == row.arrow ? arrow_marker : element(panel, "Tutorial_Hole", {160, 160}, {0, 0});
      // The step ties the hole to this panel on the scene's single dimming layer; hole.x and
      // hole.y are shares of the screen, not units.
      blackout->m_Steps.push_back({panel, hole_marker, row.hole.x, row.hole.y, 0.35f});
    }
    eng::Handle<TutorialSlide> self(slide);
    eng::Handle<eng::GameObject> canvas_h(root), arrow_h(arrow_marker), hole_h(hole_marker);
    eng::Handle<TutorialBlackout> dim_h(blackout);
    const size_t own_buttons = slide->Event_ok_go.size();  // its next arrow; the rest is found when shown
    // The row is captured by value, so the closure keeps its own copy and does not depend on the
    // table staying installed. Everything else it captures is a handle or a count.
    slide->before_show = [row, self, canvas_h, arrow_h, hole_h, dim_h, own_buttons] {
      TutorialSlide* sl = self.get();
      eng::GameObject* canvas_root = canvas_h.get();
      if (!sl || !canvas_root) return;
      // A slide shown again (the tow's, out of turn) looks its objects up afresh, once each.
      sl->Event_ok_go.resize(own_buttons);
      sl->GOs_setInactive.clear();
      sl->GOs_setActive.clear();
      eng::World& world = eng::world();
      auto named = [&](const std::string& name, const char* what) {
        eng::GameObject* g = world.find(name);
        if (!g) eng::log_warning("Tutorial: слайд {} {} \"{}\", которого в сцене нет", row.id, what, name);
        return g;
      };
      for (const std::string& name : row.complete)
        if (name != "Tutorial_Next")
          if (eng::GameObject* g = named(name, "ждёт")) sl->Event_ok_go.emplace_back(g);
      for (const std::string& name : row.hide)
        if (eng::GameObject* g = named(name, "прячет")) sl->GOs_setInactive.emplace_back(g);
      for (const std::string& name : row.show)
        if (eng::GameObject* g = world.find(name)) sl->GOs_setActive.emplace_back(g);
      auto place = [&](eng::GameObject* marker, const std::string& name) {
        // Rows without an arrow or a dimming have no marker, and a marker destroyed since the
        // build also reads as null.
        if (!marker || name.empty()) return;
        eng::GameObject* target = named(name, "показывает на");
        if (!target) {
          // With no target the marker would point at an arbitrary spot, so it is hidden.
          marker->set_active(false);
          return;
        }
        auto* canvas = canvas_root->get_component<eng::Canvas>();
        // A UI target is placed once, from its rectangle at this moment. Anything else has no
        // canvas rectangle and gets a component that follows it.
        if (std::optional<Canvas_box> box = canvas_box(target, *canvas)) {
          marker->get_component<eng::RectTransform>()->set_anchored_position(box->centre);
          // Only the arrow marker has an arrow child to move off the target's edge. For an arrow
          // pointing right at a target of half size (100, 50), the new offset is (-175, 0).
          if (marker == arrow_h.get())
            for (eng::GameObject* c : marker->children())
              if (c->name() == "Tutorial_Arrow")
                c->get_component<eng::RectTransform>()->set_anchored_position(arrow_offset(row.arrow_angle, box->half));
        } else {
          // Reused when the slide shows again, so followers do not pile up on one marker.
          auto* follow = marker->get_component<WorldPositionToCanvas>();
          if (!follow) follow = marker->add_component<WorldPositionToCanvas>();
          follow->m_Target = target;
          follow->m_CanvasRT = canvas_root;
          follow->m_BlackOut = dim_h;
          follow->RecalculatePosition();
        }
        // Comes after either kind of placement, since the hole sits on a marker that has just
        // moved.
        if (TutorialBlackout* b = dim_h.get()) b->RefreshWorldPoint();
      };
      place(arrow_h.get(), row.arrow);
      // A shared marker was placed by the line above.
      if (hole_h.get() != arrow_h.get()) place(hole_h.get(), row.dim);
    };

    // Slides enter the controller in table order, and only those of this scene.
    controller->slides.emplace_back(slide);
  }
  // The gates: locked while the tutorial runs (re-locked after a slide gives the scene's buttons back).
  for (const Tutorial_gate_row& gate : table.gates) {
    if (gate.scene != scene_name) continue;
    for (const std::string& name : gate.buttons) {
      eng::GameObject* g = find_in(scene, name);
      eng::Button* b = g ? g->get_component<eng::Button>() : nullptr;
      // An object that is missing and one that has no Button are treated alike: a warning, then on
      // to the next name, so one bad entry does not leave the others unlocked.
      if (!b) {
        eng::log_warning("Tutorial: кнопки \"{}\" для запрета в сцене нет", name);
        continue;
      }
      auto* lock = g->add_component<DisableButtonOnTutorial>();
      lock->button1 = b;
      lock->UseWhile = true;
    }
  }
  // Other scenes leave the controller's mission list as it was.
  if (scene_name == "Map")
    if (auto* board = w.find_object_of_type<Mission_list>(true)) controller->mission_List = board;
  // The result screen asks for its slide when it opens (trigger "mission_result").
  if (auto* result = w.find_object_of_type<Mission_Complited_UI>(true)) {
    // The result screen's event may fire after the controller is gone, hence the handle.
    eng::Handle<TutorialController> c(controller);
    result->missionComplete.connect([c](int id) {
      if (TutorialController* tc = c.get()) tc->SlideShow(id);
    });
  }
  return controller;
}

}  // namespace rh
