/*
 * Builds the driving screen as one tree of objects under a single canvas and returns pointers to
 * the parts that other code wires up later. The small helpers each make one kind of widget;
 * `build_cab` places them, copies the tuning values from the settings into their components and
 * stores the controls on the shared `UI_train_controller`. Components whose visible part can be
 * hidden sit on a separate object that stays active. The content check at the end reads the same
 * settings and walks the picture list, which has to be kept in step with the pictures used here.
 */
#include "game/scenes/Gameplay_cab.h"

#include "engine/ui/canvas.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/gameplay/UI/Arrow_indicator.h"
#include "game/gameplay/UI/Force_slider.h"
#include "game/gameplay/UI/Lamp_indicator.h"
#include "game/gameplay/UI/SpeedLimiter.h"
#include "game/gameplay/UI/Transmission_toggle.h"
#include "game/gameplay/UI/UI_train_controller.h"
#include "game/gameplay/UI/Vertical_slider.h"
#include "game/gameplay/UI/gameplay_pause.h"
#include "game/scenes/Scene_ui.h"

namespace rh::scenes {

namespace {

// `picture` puts this folder in front of the sprite name, so its callers pass bare file names.
// Code that sets a sprite path directly on a component has to add it itself.
const std::string kDir = "sprites/cab/";

// Presses pass through a picture unless `raycast` is true. Decoration keeps the default so that it
// cannot cover a control; the horn, the icon buttons and the pause frame ask for presses.
eng::Image* picture(eng::GameObject* parent, const std::string& name, const std::string& sprite, eng::Vec2 size,
                    eng::Vec2 pos, bool raycast = false) {
  auto* img = make_element(parent, name, size, pos)->add_component<eng::Image>();
  img->sprite = kDir + sprite;
  img->raycast_target = raycast;
  return img;
}

// An element anchored at a corner of the canvas (anchor 0..1 each way).
eng::GameObject* corner(eng::GameObject* canvas, const std::string& name, eng::Vec2 anchor, eng::Vec2 size,
                        eng::Vec2 pos) {
  eng::GameObject* o = make_element(canvas, name, size, pos);
  auto* rt = o->get_component<eng::RectTransform>();
  // Equal minimum and maximum anchors keep the size fixed when the canvas changes shape. The
  // position is set again after the anchors so that it counts from the chosen corner: anchor {1,
  // 0} with {-180, 200} lies 180 left of the right edge and 200 above the bottom.
  rt->anchor_min = rt->anchor_max = anchor;
  rt->set_anchored_position(pos);
  return o;
}

eng::Text* label(eng::GameObject* parent, const std::string& name, const std::string& text, eng::Vec2 size,
                 eng::Vec2 pos, int font, eng::Color color) {
  auto* t = make_text(parent, name, text, size, pos, font, color, eng::FontStyle::bold);
  t->alignment = eng::TextAnchor::middle_center;
  // With wrapping off a long translation stays on one line and may run past the box, so check the
  // neighbouring space when a text gets longer.
  t->wrap = false;
  return t;
}

const eng::Color kLight{0.91f, 0.93f, 0.94f, 1};
const eng::Color kLamp{1.0f, 0.88f, 0.54f, 1};

// Makes the face, the optional zones, the needle and the glass, then hands the needle and the
// tuning values to the `Arrow_indicator` on the face's own object. Without `zones` the four zone
// handles stay empty.
Arrow_indicator* gauge(eng::GameObject* parent, const std::string& name, const std::string& face, float diameter,
                       eng::Vec2 pos, const Gameplay_settings& s, bool zones) {
  eng::GameObject* g = make_element(parent, name, {diameter, diameter}, pos);
  auto* faceImg = g->add_component<eng::Image>();
  faceImg->sprite = kDir + face;
  faceImg->raycast_target = false;
  auto* a = g->add_component<Arrow_indicator>();
  if (zones) {
    const char* names[4] = {"blue", "green", "yellow", "red"};
    // The two handle arrays and `names` are matched by index, so all three must keep the order
    // blue, green, yellow, red. Index 1, for example, loads gauge_zone_green.svg and fills
    // `greenZone` and `greenZoneRT`.
    eng::Handle<eng::Image>* imgs[4] = {&a->blueZone, &a->greenZone, &a->yelowZone, &a->redZone};
    eng::Handle<eng::GameObject>* rts[4] = {&a->blueZoneRT, &a->greenZoneRT, &a->yelowZoneRT, &a->redZoneRT};
    for (int i = 0; i < 4; ++i) {
      eng::Image* z = picture(g, std::string("Zone_") + names[i], std::string("gauge_zone_") + names[i] + ".svg",
                              {diameter, diameter}, {0, 0});
      z->type = eng::ImageType::filled;
      z->fill_method = eng::FillMethod::radial360;
      z->fill_origin = 3;  // left
      z->fill_clockwise = true;
      // An amount of 0 draws nothing, so a zone stays invisible until its fill is raised. Each
      // zone picture covers the full face and shows only the part that its fill and rotation
      // select.
      z->fill_amount = 0;
      *imgs[i] = z;
      *rts[i] = &z->game_object();
    }
  }
  // The needle's box scales with the face: a gauge of 260 gets a needle picture about 35 wide and
  // 260 high. At full height and centred, it turns about the middle of the face.
  eng::Image* needle = picture(g, "Needle", "gauge_needle.svg", {diameter * 0.133f, diameter}, {0, 0});
  // The needle is turned to the same `startAngle` that the component receives below, so it already
  // rests at its starting mark before the first update.
  needle->game_object().set_local_rotation(s.gauges.startAngle);
  picture(g, "Glass", "gauge_glass.svg", {diameter, diameter}, {0, 0});
  a->Arrow = &needle->game_object();
  a->MaxAngle = s.gauges.MaxAngle;
  a->speedArrow = s.gauges.speedArrow;
  a->PercentUpdate = s.gauges.PercentUpdate;
  a->timerNoize = s.gauges.timerNoize;
  a->NoizePercent = s.gauges.NoizePercent;
  a->TimerShake = s.gauges.TimerShake;
  a->startAngle = s.gauges.startAngle;
  return a;
}

// `kind` selects both pictures: "filter" gives lamp_filter_norm.svg and lamp_filter_alarm.svg.
// `Norm` and `Alarm` are stored as full paths because they do not pass through `picture`.
Lamp_indicator* lamp(eng::GameObject* parent, const std::string& name, const std::string& kind, eng::Vec2 pos,
                     const Gameplay_settings& s) {
  eng::Image* img = picture(parent, name, "lamp_" + kind + "_norm.svg", {84, 84}, pos);
  auto* l = img->game_object().add_component<Lamp_indicator>();
  l->Lamp = img;
  l->Norm = kDir + "lamp_" + kind + "_norm.svg";
  l->Alarm = kDir + "lamp_" + kind + "_alarm.svg";
  l->isMore = false;  // health: small values warn
  l->minMaxBlink = s.lamps.minMaxBlink;
  l->TimeBlink = s.lamps.TimeBlink;
  l->MinimalBetweenTime = s.lamps.MinimalBetweenTime;
  l->UpdatePercent = s.lamps.UpdatePercent;
  return l;
}

// The slider component sits on the track object. The arm and the knob are made without raycasts,
// so a press on them is not held back from the track beneath.
Vertical_slider* valve(eng::GameObject* parent, const std::string& name, const std::string& knob, eng::Vec2 pos,
                       bool tapMode) {
  eng::GameObject* o = make_element(parent, name, {100, 300}, pos);
  auto* track = o->add_component<eng::Image>();
  track->sprite = kDir + "valve_track.svg";
  eng::Image* arm = picture(o, "Arm", "valve_arm.svg", {20, 130}, {0, 0});
  // With the pivot in the middle of the bottom edge, the arm turns or stretches from its foot and
  // not from its centre.
  arm->game_object().get_component<eng::RectTransform>()->pivot = {0.5f, 0.0f};
  eng::Image* k = picture(o, "Knob", knob, {100, 64}, {0, 0});
  auto* krt = k->game_object().get_component<eng::RectTransform>();
  // The knob is anchored to the lower end of the track, so its position is measured upwards from
  // there.
  krt->anchor_min = krt->anchor_max = {0.5f, 0.0f};
  auto* v = o->add_component<Vertical_slider>();
  v->Slider = &k->game_object();
  v->Arm = &arm->game_object();
  v->useToogle = tapMode;
  return v;
}

eng::Button* icon_button(eng::GameObject* parent, const std::string& name, const std::string& sprite, eng::Vec2 size,
                         eng::Vec2 pos, std::function<void()> click) {
  eng::Image* img = picture(parent, name, sprite, size, pos, true);
  auto* b = img->game_object().add_component<eng::Button>();
  // An empty function is allowed and leaves the button without a listener. The camera buttons use
  // this, because their actions need the train manager, which the cab does not know.
  if (click) b->on_click.connect(std::move(click));
  return b;
}

}  // namespace

Arrow_indicator* make_gauge(eng::GameObject* parent, const std::string& name, const std::string& face, float diameter,
                            eng::Vec2 pos, const Gameplay_settings& s, bool zones) {
  // `gauge` always adds the cab's folder to the face name, so a face from elsewhere cannot go
  // through it. The gauge is built with the speed face, and the picture is then replaced by the
  // full path in `face`.
  Arrow_indicator* a = gauge(parent, name, "gauge_face_speed.svg", diameter, pos, s, zones);
  if (auto* img = a->game_object().get_component<eng::Image>()) img->sprite = face;
  return a;
}

// The list is put together once, on the first call, and the returned reference stays valid until
// the program ends. A picture added to the cab must be added here as well, or the content check
// will not notice when its file is missing.
const std::vector<std::string>& cab_sprites() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> v;
    for (const char* n :
         {"dash_panel", "lever_base", "lever_handle", "gear_box", "gear_handle", "valve_track", "valve_knob_sand",
          "valve_knob_water", "valve_arm", "gauge_face_speed", "gauge_face_temp", "gauge_face_fuel", "gauge_face_water",
          "gauge_face_sand", "gauge_needle", "gauge_glass", "gauge_zone_blue", "gauge_zone_green", "gauge_zone_yellow",
          "gauge_zone_red", "lamp_filter_norm", "lamp_filter_alarm", "lamp_engine_norm", "lamp_engine_alarm", "horn",
          "pause", "resume", "restart", "leave", "camera_left", "camera_right", "limiter_panel", "sign_up", "sign_down",
          "sign_ok", "pause_window", "booster_bay"})
      v.push_back(kDir + n + ".svg");
    return v;
  }();
  return list;
}

// The scene's objects own everything built here; the returned `Cab` only holds plain pointers,
// which are valid as long as those objects live.
Cab build_cab(eng::Scene& scene, const Gameplay_settings& s) {
  Cab cab;
  eng::GameObject* canvas = make_canvas(scene, "Cab");
  canvas->get_component<eng::Canvas>()->sort_order = 10;
  cab.canvas = canvas;
  eng::GameObject* root = make_stretched(canvas, "UI_train_controller");
  auto* ui = root->add_component<UI_train_controller>();
  cab.ui = ui;

  // Instruments: a dashboard along the bottom edge.
  eng::GameObject* info = corner(root, "InfoPanel", {0.5f, 0.0f}, {900, 300}, {-120, 160});
  auto* dash = info->add_component<eng::Image>();
  dash->sprite = kDir + "dash_panel.svg";
  dash->raycast_target = false;
  ui->InfoPanel = info;
  ui->speedometr = gauge(info, "speedometr", "gauge_face_speed.svg", 260, {0, 6}, s, true);
  ui->termometr = gauge(info, "termometr", "gauge_face_temp.svg", 190, {-250, -4}, s, true);
  ui->fuel_Indicator = gauge(info, "fuel_Indicator", "gauge_face_fuel.svg", 150, {-370 + 16, 76}, s, false);
  ui->water_Indicator = gauge(info, "water_Indicator", "gauge_face_water.svg", 150, {232, 40}, s, false);
  ui->sand_Indicator = gauge(info, "sand_Indicator", "gauge_face_sand.svg", 150, {372, 40}, s, false);
  // This replaces the position given when the fuel gauge was made, (-354, 76), with (-386, 72).
  // Move the gauge here, since a change to the earlier numbers has no effect.
  ui->fuel_Indicator->game_object().get_component<eng::RectTransform>()->set_anchored_position({-386, 72});
  ui->filter_Indicator = lamp(info, "filter_Indicator", "filter", {300, -92}, s);
  ui->Engine_heals_Indicator = lamp(info, "Engine_heals_Indicator", "engine", {-360, -88}, s);

  // Force lever at the right edge.
  eng::GameObject* force = corner(root, "ForcePanel", {1.0f, 0.0f}, {300, 360}, {-180, 200});
  picture(force, "LeverBase", "lever_base.svg", {260, 310}, {0, 0});
  eng::GameObject* lever = make_element(force, "force_slider", {300, 360}, {0, 0});
  lever->add_component<eng::Image>()->color = {0, 0, 0, 0};  // takes the presses over the whole quadrant
  eng::Image* handle = picture(lever, "Arrow", "lever_handle.svg", {60, 300}, {0, -140});
  // The pivot lies about 10 units above the lower end of the 300 high handle, so the handle swings
  // about its foot. The position is given again afterwards, so that -140 places this new pivot.
  handle->game_object().get_component<eng::RectTransform>()->pivot = {0.5f, 0.033f};
  handle->game_object().get_component<eng::RectTransform>()->set_anchored_position({0, -140});
  auto* fs = lever->add_component<Force_slider>();
  fs->Arrow = &handle->game_object();
  fs->Sensitive = s.lever.Sensitive;
  fs->MinAngle = s.lever.MinAngle;
  fs->MaxAngle = s.lever.MaxAngle;
  fs->AngleMagnitic = s.lever.AngleMagnitic;
  fs->returnZeroPosition = s.lever.returnZeroPosition;
  ui->ForcePanel = force;
  ui->force_slider = fs;

  // Gear lever left of the force lever.
  eng::GameObject* trans = corner(root, "TransmissionPanel", {1.0f, 0.0f}, {220, 320}, {-440, 180});
  picture(trans, "GearBox", "gear_box.svg", {220, 320}, {0, 0});
  eng::GameObject* gear = make_element(trans, "transmission_Toggle", {220, 320}, {0, 0});
  // A fully transparent image covers the whole gate, so a drag can begin beside the handle as well
  // as on it.
  gear->add_component<eng::Image>()->color = {0, 0, 0, 0};
  // The handle points right from its pivot on the gate's left; the gear angles tilt it up
  // (forward) and down (reverse).
  eng::Image* gh = picture(gear, "Arrow", "gear_handle.svg", {180, 50}, {0, 0});
  // The pivot lies 14 units from the left end of the 180 wide handle. The position set next puts
  // that point at x -60, where the gear markers are placed too.
  gh->game_object().get_component<eng::RectTransform>()->pivot = {14.0f / 180, 0.5f};
  gh->game_object().get_component<eng::RectTransform>()->set_anchored_position({-60, 0});
  auto* tt = gear->add_component<Transmission_toggle>();
  tt->Arrow = &gh->game_object();
  tt->Sensitive = s.gear.Sensitive;
  tt->MinDeltaToggle = s.gear.MinDeltaToggle;
  tt->Delta = s.gear.Delta;
  tt->DefaultTransmission = s.gear.DefaultTransmission;
  const char* posNames[3] = {"Position_R", "Position_N", "Position_F"};
  // The loop ends at the third name even if the settings list more positions, and makes fewer
  // markers if they list fewer. A marker carries its gear only as a rotation. The settings must
  // run in the order R, N, F, the reverse of the letters below.
  for (size_t i = 0; i < s.gear.Positions.size() && i < 3; ++i) {
    eng::GameObject* p = make_element(gear, posNames[i], {10, 10}, {-60, 0});
    p->set_local_rotation(s.gear.Positions[i]);
    tt->Positions.push_back(p);
  }
  // The letters in the order LockTransmission greys them: 2 while rolling forward (reverse is
  // locked out), 0 while rolling back (forward is locked out).
  tt->Trans_Chars.push_back(label(trans, "Letter_F", term("Gameplay_gear_forward", "F"), {50, 50}, {-140, 80}, 40, tt->OnColor));
  tt->Trans_Chars.push_back(label(trans, "Letter_N", term("Gameplay_gear_neutral", "N"), {50, 50}, {-140, 0}, 40, tt->OnColor));
  tt->Trans_Chars.push_back(label(trans, "Letter_R", term("Gameplay_gear_reverse", "R"), {50, 50}, {-140, -80}, 40, tt->OnColor));
  ui->TransmissionPanel = trans;
  ui->transmission_Toggle = tt;

  // Valves and horn at the left edge; the boosters' bay beside them.
  eng::GameObject* valves = corner(root, "ValvePanel", {0.0f, 0.0f}, {360, 360}, {200, 200});
  ui->sand_slider = valve(valves, "sand_slider", "valve_knob_sand.svg", {-110, 10}, s.valvesTapMode);
  ui->water_slider = valve(valves, "water_slider", "valve_knob_water.svg", {10, 10}, s.valvesTapMode);
  label(valves, "Label_sand", term("Gameplay_sand", "SAND"), {120, 40}, {-110, -165}, 26, kLamp);
  label(valves, "Label_water", term("Gameplay_water", "WATER"), {120, 40}, {10, -165}, 26, kLamp);
  eng::Image* horn = picture(valves, "Gameplay_Horn", "horn.svg", {110, 110}, {130, 100}, true);
  // The horn needs both the press and the release, so it uses pointer hooks instead of a button's
  // click: down sends 1 and up sends 0. The plain `ui` pointer is valid here because the horn is a
  // descendant of the object that holds it.
  auto* hooks = horn->game_object().add_component<eng::PointerHooks>();
  hooks->down = [ui](eng::PointerEventData&) { ui->Beep(1); };
  hooks->up = [ui](eng::PointerEventData&) { ui->Beep(0); };
  cab.horn = &horn->game_object();
  // The name matters: the booster and tow builders look this panel up as "BustersPanel" to hang
  // their buttons in it, and fall back to the whole cab root when they do not find it.
  picture(root, "BustersPanel", "booster_bay.svg", {160, 420}, {0, 0})
      ->game_object().get_component<eng::RectTransform>()->anchor_min = {0, 0.5f};
  if (auto* rt = root->find("BustersPanel")->get_component<eng::RectTransform>()) {
    // Only with the second anchor equal to the first does the bay keep its 160 by 420 size. The
    // position comes last and counts from the middle of the left edge.
    rt->anchor_max = {0, 0.5f};
    rt->set_anchored_position({100, 60});
  }

  // Speed limiter at the top.
  eng::GameObject* lim = corner(root, "SpeedLimiter", {0.5f, 1.0f}, {520, 150}, {0, -95});
  // The component is on the outer object and everything visible is under `panel`, so hiding the
  // panel leaves the limiter itself active and able to show it again.
  auto* limiter = lim->add_component<SpeedLimiter>();
  eng::GameObject* limPanel = make_element(lim, "panel", {520, 150}, {0, 0});
  auto* lp = limPanel->add_component<eng::Image>();
  lp->sprite = kDir + "limiter_panel.svg";
  lp->raycast_target = false;
  limiter->upSpeed = &picture(limPanel, "upSpeed", "sign_up.svg", {100, 100}, {-190, 0})->game_object();
  limiter->downSpeed = &picture(limPanel, "downSpeed", "sign_down.svg", {100, 100}, {-190, 0})->game_object();
  // The three signs share one spot, so only one should be active at a time. The up and down signs
  // are switched off below, which leaves this one as the starting state.
  limiter->okSpeed = &picture(limPanel, "okSpeed", "sign_ok.svg", {100, 100}, {-190, 0})->game_object();
  limiter->upSpeed->set_active(false);
  limiter->downSpeed->set_active(false);
  limiter->TargetSpeed = label(limPanel, "TargetSpeed", "--", {150, 70}, {-40, 10}, 58, kLamp);
  label(limPanel, "TargetUnit", term("Gameplay_kmh", "km/h"), {150, 30}, {-40, -42}, 22, kLight);
  label(limPanel, "NextLabel", term("Gameplay_next_limit", "NEXT"), {150, 30}, {135, 38}, 20, kLight);
  limiter->NextSpeed = label(limPanel, "NextSpeed", "--", {150, 44}, {135, 4}, 38, kLight);
  limiter->distNextSpeed = label(limPanel, "distNextSpeed", "", {150, 34}, {135, -38}, 26, kLamp);
  limiter->panel = limPanel;
  limiter->deltaActiovation = s.limiter.deltaActiovation;
  limiter->distStatistic = s.limiter.distStatistic;
  limPanel->set_active(false);
  cab.limiter = limiter;

  // Pause button and window, camera buttons.
  eng::GameObject* pauseRoot = corner(root, "Gameplay_PausePanel", {1.0f, 1.0f}, {120, 120}, {-90, -90});
  // The pause logic sits on the corner button's root and not on the window, because the window
  // starts inactive and is shown and hidden while the logic has to stay reachable.
  auto* pause = pauseRoot->add_component<gameplay_pause>();
  eng::Button* pb = icon_button(pauseRoot, "Gameplay_Pause", "pause.svg", {110, 110}, {0, 0}, [pause] { pause->Pause(); });
  // `Button` takes the button's image, not the button component, and the two sprites are full
  // paths that can be assigned to that image directly.
  pause->Button = pb->game_object().get_component<eng::Image>();
  pause->PauseSprite = kDir + "pause.svg";
  pause->ResumeSprite = kDir + "resume.svg";
  cab.pause = pause;
  // Both camera buttons are made without a click action; whoever builds the train connects them
  // afterwards through the returned `Cab`.
  cab.leftCam = &icon_button(root, "LeftCamBtn", "camera_left.svg", {100, 100}, {-860, 380}, {})->game_object();
  cab.rightCam = &icon_button(root, "RightCamBtn", "camera_right.svg", {100, 100}, {700, 380}, {})->game_object();

  eng::GameObject* window = make_stretched(canvas, "PauseWindow");
  auto* shade = window->add_component<eng::Image>();
  shade->color = {0.05f, 0.06f, 0.08f, 0.6f};
  eng::Image* frame = picture(window, "PauseFrame", "pause_window.svg", {760, 520}, {0, 0}, true);
  label(&frame->game_object(), "PauseTitle", term("Gameplay_pause_title", "PAUSED"), {600, 80}, {0, 175}, 52, kLight);
  // `key` is the text's term and `text` the wording passed along with it. `name` becomes the
  // object's name and also selects the action in the loop below.
  const struct {
    const char* name;
    const char* sprite;
    const char* key;
    const char* text;
    float x;
  } buttons[] = {{"Gameplay_Resume", "resume.svg", "Gameplay_resume", "Resume", -230},
                 {"Gameplay_Restart", "restart.svg", "Gameplay_restart", "Restart", 0},
                 {"Gameplay_Leave", "leave.svg", "Gameplay_leave", "Leave", 230}};
  for (const auto& b : buttons) {
    std::function<void()> act;
    // The action is chosen by name, and every name other than resume and restart goes to the map.
    // A new row therefore needs its own branch here.
    if (std::string(b.name) == "Gameplay_Resume") act = [pause] { pause->Resume(); };
    else if (std::string(b.name) == "Gameplay_Restart") act = [pause] { pause->restart(); };
    else act = [pause] { pause->goMap(); };
    icon_button(&frame->game_object(), b.name, b.sprite, {150, 150}, {b.x, -10}, act);
    label(&frame->game_object(), std::string(b.name) + "_Label", term(b.key, b.text), {220, 50}, {b.x, -130}, 32, kLight);
  }
  pause->PauseWindow = window;
  // The window is hidden only after all its children exist, so one switch later shows the complete
  // window.
  window->set_active(false);
  return cab;
}

}  // namespace rh::scenes

#include "engine/localization/localization.h"
#include "game/content/ContentCheck.h"
#include "game/scenes/Gameplay_extras.h"

namespace rh::scenes {

void check_gameplay_content(const eng::Localization& texts, const std::filesystem::path& root,
                            std::vector<ContentProblem>& out) {
  const std::string file = "scenes/gameplay.json";
  Gameplay_settings s;
  // Without readable settings the function stops here, and pictures, extras and texts go unchecked
  // in that pass. The range and layout checks below need the values in `s`.
  if (!read_gameplay_settings(root / "scenes" / "gameplay.json", s, out)) return;
  for (const auto& p : gameplay_settings_problems(s)) {
    // Each problem text is expected to hold a field and a message joined by ": ". "lever.MaxAngle:
    // too small" would be split into the field "lever.MaxAngle" and the message "too small",
    // skipping the two separator characters.
    const auto colon = p.find(": ");
    out.push_back({file, p.substr(0, colon), p.substr(colon + 2)});
  }
  // The error code variant does not throw. A path that cannot be examined gives false and is
  // reported as missing, so one bad file does not stop the check.
  std::error_code ec;
  for (const auto& sprite : cab_sprites())
    if (!std::filesystem::is_regular_file(root / sprite, ec)) out.push_back({sprite, "", "missing (a cab picture)"});
  check_run_extras_content(s, root, out);
  check_terms_in_every_language(texts, "Gameplay_", {}, out);
}

}  // namespace rh::scenes
