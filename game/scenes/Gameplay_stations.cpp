/*
 * Builds the station interface over the drive: the route bar at the top, the station menu with its
 * repair rows and add-on offer, and the load alert. The code lays out widgets and stores handles
 * to them in Map_track_slider, Stantion_ui and AddMissionMenuUI, which hold the behaviour. Button
 * presses go back to Stantion_ui through a handle that is tested at each press. Flags are not made
 * in advance; the bar receives a function that makes one when called. The content check reads the
 * same settings file and reports bad values, missing pictures and missing texts.
 */
#include "game/scenes/Gameplay_stations.h"

#include <set>

#include "engine/localization/localization.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/content/ContentCheck.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/gameplay/Map_track_slider.h"
#include "game/gameplay/UI/Stantion_ui.h"
#include "game/menu/Menu.h"
#include "game/scenes/Garage_widgets.h"
#include "game/scenes/Scene_ui.h"

namespace rh::scenes {

namespace gw = garage_widgets;

namespace {

const std::string kDir = "sprites/stations/";

// The six rows in the order the menu lists them: the part's script name, its icon and its term.
struct Part_row {
  // Used to form names and paths: `fuel` gives the objects Row_fuel, Repair_fuel and Full_fuel and
  // the picture part_fuel.svg. Renaming a part therefore also affects scripts and picture files.
  const char* part;
  const char* term;
  const char* fallback;
};
// The order is tied to the `rows` and `buy` arrays in build_stations, which are matched to this
// table by index. Moving an entry here alone would put one part's name on another part's purchase.
constexpr Part_row kParts[] = {{"fuel", "Station_part_fuel", "Fuel"},       {"water", "Station_part_water", "Water"},
                               {"sand", "Station_part_sand", "Sand"},       {"engine", "Station_part_engine", "Engine"},
                               {"filter", "Station_part_filter", "Filter"}, {"wheels", "Station_part_wheels", "Wheels"}};

// Callers use the result without a null test, so the object passed in must have a RectTransform.
eng::RectTransform* rt(eng::GameObject* o) { return o->get_component<eng::RectTransform>(); }

// One repair row on the garage's row widget.
Item_detail_garage* repair_row(eng::GameObject* parent, const Part_row& p, eng::Vec2 pos, const Stations_settings& s,
                               std::function<void()> buy) {
  // Builds the row's widgets and connects them to an Item_detail_garage on the row's own object,
  // which is returned for the menu to keep. No percentage or price is set here.
  eng::Image* card = gw::card(parent, std::string("Row_") + p.part, {860, 92}, pos);
  eng::GameObject* row = &card->game_object();
  auto* item = row->add_component<Item_detail_garage>();
  gw::image(row, "Icon", std::string("sprites/garage/part_") + p.part + ".svg", {70, 70}, {-380, 0});
  item->Name = eng::Handle<eng::Text>(gw::label(row, "Name", p.term, p.fallback, {220, 60}, {-220, 0}, 32, gw::kInk,
                                                eng::FontStyle::bold, eng::TextAnchor::middle_left));
  eng::Image* bar = gw::image(row, "ColorPanel", "sprites/garage/bar_fill.svg", {180, 26}, {20, 0});
  // Sliced drawing keeps the 10-unit borders at their own size, so the ends of the picture are not
  // distorted when it is drawn 180 by 26.
  bar->type = eng::ImageType::sliced;
  bar->border = {10, 10, 10, 10};
  item->ColorPanel = eng::Handle<eng::Image>(bar);
  item->BrokenColor = s.BrokenColor;
  item->NormalColor = s.NormalColor;
  item->Percent = eng::Handle<eng::Text>(gw::value(row, "Percent", {110, 50}, {170, 0}, 32));
  // The button gets no caption; the coin and the price are placed on it as children instead.
  // Measured from its middle, the coin covers -82 to -42 and the price -38 to 82, inside the
  // button's half width of 100.
  eng::Button* on = gw::button(row, std::string("Repair_") + p.part, "", "", {330, 0}, {200, 74}, gw::Art::green,
                               std::move(buy), 32);
  gw::image(&on->game_object(), "Coin", "sprites/icons/silver.svg", {40, 40}, {-62, 0});
  item->Price = eng::Handle<eng::Text>(gw::value(&on->game_object(), "Price", {120, 50}, {22, 0}, 32, gw::kLight));
  // The same button is stored twice, as an object to show or hide and as a Button component.
  item->ButtonOn = eng::Handle<eng::GameObject>(&on->game_object());
  item->ButtonOnBtn = eng::Handle<eng::Button>(on);
  eng::Image* full = gw::image(row, std::string("Full_") + p.part, "sprites/garage/check_done.svg", {64, 64}, {330, 0});
  item->ButtonOff = eng::Handle<eng::GameObject>(&full->game_object());
  // The tick stands at the same place as the repair button, x 330, so the two are alternatives. A
  // new row starts with the button showing and the tick hidden.
  full->game_object().set_active(false);
  return item;
}

// A flag of the route bar: a post with the three markers over each other.
Map_slider_stantion* make_flag(eng::GameObject* parent) {
  // Without a parent there is nothing to attach to, and the null is passed on to whoever asked for
  // a flag.
  if (!parent) return nullptr;
  eng::GameObject* f = gw::element(parent, "Flag", {44, 60}, {0, 34});
  auto* flag = f->add_component<Map_slider_stantion>();
  // Makes one marker, hidden at first and letting the pointer through to what is under it. The
  // three have the same size and place, so a flag shows nothing until one is switched on, and two
  // at once would overlap.
  auto marker = [&](const char* name, const char* sprite) {
    eng::Image* i = gw::image(f, name, kDir + sprite, {44, 60}, {0, 0});
    i->raycast_target = false;
    i->game_object().set_active(false);
    return eng::Handle<eng::GameObject>(&i->game_object());
  };
  flag->comerceFlag = marker("comerceFlag", "flag_commerce.svg");
  flag->nonComerceFlag = marker("nonComerceFlag", "flag_mission.svg");
  flag->ADMissionFlag = marker("ADMissionFlag", "flag_addon.svg");
  return flag;
}

// Fills an existing bar component: its object becomes the root for the slider, the flags and the
// station panels, so hiding that object hides them all. The component must already be attached to
// a UI object.
void build_bar(eng::GameObject* canvas, Map_track_slider* bar, const Stations_settings& s) {
  eng::GameObject* root = &bar->game_object();
  auto* r = rt(root);
  // Anchored to the middle of the canvas's top edge, so the bar keeps its distance of 70 from the
  // top whatever the canvas height.
  r->anchor_min = r->anchor_max = {0.5f, 1.0f};
  r->set_anchored_position({0, -70});
  (void)canvas;
  eng::Slider* slider = gw::bar(root, "RouteBar_Slider", {900, 26}, {0, 0}, {0.36f, 0.62f, 0.9f, 1});
  bar->slider = eng::Handle<eng::Slider>(slider);
  // This is the rectangle of the whole 900-unit slider, not of its coloured part, so its width
  // does not change with progress.
  bar->FillRect = eng::Handle<eng::RectTransform>(rt(&slider->game_object()));
  bar->countUpdate = s.countUpdate;
  gw::image(root, "RouteBar_Start", kDir + "bar_start.svg", {48, 48}, {-470, 0});
  gw::image(root, "RouteBar_Finish", kDir + "bar_finish.svg", {48, 48}, {470, 0});
  // The flags stand on the bar, measured from its left end.
  eng::GameObject* dots = gw::element(root, "RouteBar_Flags", {900, 80}, {0, 0});
  auto* dr = rt(dots);
  // With its pivot on the left edge and its position at -450, half the slider's width, this
  // container begins exactly where the slider does.
  dr->pivot = {0, 0.5f};
  dr->set_anchored_position({-450, 0});
  bar->parent_dots = eng::Handle<eng::GameObject>(dots);
  // Captures nothing, so it remains valid after build_bar returns. The caller gets a flag with its
  // markers still hidden and at x 0, and has to place it and choose a marker; a null parent gives
  // null.
  bar->stantion_image = [](eng::GameObject* parent) -> Map_slider_stantion* {
    Map_slider_stantion* f = make_flag(parent);
    if (f) {
      auto* fr = rt(&f->game_object());
      // Anchoring to the parent's left edge makes x the distance along the bar: 0 is the start,
      // 450 the middle and 900 the finish. With the anchor left in the centre, the same values
      // would be off by half a bar.
      fr->anchor_min = fr->anchor_max = {0, 0.5f};
    }
    return f;
  };
  // The enter-station panels hang under the bar, pointing up at the station.
  auto panel = [&](const char* name, const char* sprite, float text_x) {
    // The holder covers the same 900 units as the flags and starts at the same left end, so a
    // station 40 percent along is at x 360 both for its flag and for a panel inside the holder.
    eng::GameObject* holder = gw::element(root, name, {900, 90}, {0, -70});
    auto* hr = rt(holder);
    hr->pivot = {0, 0.5f};
    hr->set_anchored_position({-450, -70});
    eng::GameObject* p = gw::element(holder, "Panel", {360, 84}, {0, 0});
    // Must match the flags' anchor, otherwise the same x would mean different places for a flag
    // and for its panel.
    rt(p)->anchor_min = rt(p)->anchor_max = {0, 0.5f};
    gw::image(p, "Plate", kDir + sprite, {360, 84}, {0, 0});
    eng::Text* t = gw::value(p, "Name", {300, 50}, {text_x, -6}, 30, gw::kLight);
    // Hiding the holder hides plate and name together. The holder and its text are returned as a
    // pair, because the bar stores them in separate members.
    holder->set_active(false);
    return std::pair{holder, t};
  };
  auto [right, rtext] = panel("Enter_stantion_panel_toRight", "panel_arrow_right.svg", 0);
  auto [left, ltext] = panel("Enter_stantion_panel_toLeft", "panel_arrow_left.svg", 0);
  // The panel's pointer sits at its left end (right-hand variant) or right end (left-hand one).
  rt(right->children().front())->pivot = {0.06f, 0.5f};
  // children().front() is the `Panel` object, the only child each holder gets; anything added to a
  // holder before it would receive the pivot instead. Of the 360-unit width, 0.94 is about 338
  // from the left and 0.06 about 22, so setting the panel's x puts its pointer, not its middle, at
  // the station.
  rt(left->children().front())->pivot = {0.94f, 0.5f};
  bar->Enter_stantion_panel_toRight = eng::Handle<eng::GameObject>(right);
  bar->Enter_stantion_panel_toLeft = eng::Handle<eng::GameObject>(left);
  bar->NameStantion_toRight_text = eng::Handle<eng::Text>(rtext);
  bar->NameStantion_toLeft_text = eng::Handle<eng::Text>(ltext);
}

}  // namespace

// Made once, on the first call. The repair icons are derived from kParts, so a new part's picture
// is checked without another entry here, while the pictures of this screen's own folder are listed
// by hand.
const std::vector<std::string>& station_sprites() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> v;
    for (const char* n : {"flag_commerce.svg", "flag_mission.svg", "flag_addon.svg", "panel_arrow_right.svg",
                          "panel_arrow_left.svg", "bar_start.svg", "bar_finish.svg", "menu_button.svg"})
      v.push_back(kDir + n);
    for (const Part_row& p : kParts) v.push_back(std::string("sprites/garage/part_") + p.part + ".svg");
    return v;
  }();
  return list;
}

// Returns the two components it attached, the route bar and the menu. They belong to their scene
// objects, so the caller must not delete them.
Stations_ui build_stations(eng::Scene& scene, eng::GameObject* canvas, const Gameplay_settings& settings) {
  (void)scene;
  const Stations_settings& s = settings.stations;
  Stations_ui out;
  // --- the route bar ---
  eng::GameObject* barRoot = gw::element(canvas, "RouteBar", {1000, 160}, {0, 0});
  out.bar = barRoot->add_component<Map_track_slider>();
  build_bar(canvas, out.bar, s);

  // --- the station menu ---
  eng::GameObject* holder = gw::element(canvas, "Stantion_ui", {10, 10}, {0, 0});
  // The menu component has a holder of its own, separate from the objects it shows and hides, so
  // switching off StationMenu does not switch off the component.
  Stantion_ui* ui = holder->add_component<Stantion_ui>();
  out.menu = ui;
  ui->statuses = s.statuses;
  eng::Handle<Stantion_ui> h(ui);
  // Turns a Stantion_ui method without arguments into a button callback. It holds the handle
  // rather than the raw pointer, so a press does nothing once the component is gone. Methods that
  // take an argument, such as OpenCloseMenu and the purchases, need their own lambdas.
  auto call = [h](void (Stantion_ui::*fn)()) {
    return [h, fn] {
      if (Stantion_ui* u = h.get()) (u->*fn)();
    };
  };
  // The object shown in a zone: the open button, right of the cab's middle.
  eng::GameObject* menuObj = gw::element(canvas, "StationMenu", {10, 10}, {0, 0});
  // Parent of both the open button and the panel, so switching it off removes the two together.
  // Menu_panel below is the window alone, which can close while the button stays.
  ui->Menu_object = eng::Handle<eng::GameObject>(menuObj);
  eng::Image* openImg = gw::image(menuObj, "StationMenu_Open", kDir + "menu_button.svg", {190, 190}, {790, 170});
  openImg->raycast_target = true;
  openImg->game_object().add_component<eng::Button>()->on_click.connect([h] {
    if (Stantion_ui* u = h.get()) u->OpenCloseMenu(1);
  });
  gw::label(&openImg->game_object(), "Caption", "Station_menu_open", "Station", {200, 40}, {0, -112}, 28, gw::kLight,
            eng::FontStyle::bold);

  // The panel (a modal window over the drive).
  gw::Window w = gw::window(menuObj, "StationMenu_Panel", {1560, 900}, "Station_menu_title", "Station", nullptr);
  ui->Menu_panel = eng::Handle<eng::GameObject>(w.root);
  eng::GameObject* p = w.panel;
  gw::icon_button(p, "StationMenu_Close", "sprites/garage/icon_close.svg", {760, 430}, 96, [h] {
    if (Stantion_ui* u = h.get()) u->OpenCloseMenu(0);
  });
  // Money, top left.
  gw::image(p, "SilverIcon", "sprites/icons/silver.svg", {52, 52}, {-720, 385});
  // Silver and Gold are lists, so this adds one more display of the amount and does not replace
  // those already in them.
  ui->Silver.push_back(eng::Handle<eng::Text>(gw::value(p, "StationMenu_Silver", {200, 50}, {-600, 385}, 36, gw::kInk,
                                                      eng::FontStyle::bold, eng::TextAnchor::middle_left)));
  gw::image(p, "GoldIcon", "sprites/icons/gold.svg", {52, 52}, {-720, 325});
  ui->Gold.push_back(eng::Handle<eng::Text>(gw::value(p, "StationMenu_Gold", {200, 50}, {-600, 325}, 36, gw::kInk,
                                                    eng::FontStyle::bold, eng::TextAnchor::middle_left)));

  // Left column: the station.
  eng::Image* leftCard = gw::card(p, "StationCard", {600, 720}, {-440, -60}, {0.93f, 0.9f, 0.83f, 1});
  eng::GameObject* lc = &leftCard->game_object();
  ui->Stantion_name = eng::Handle<eng::Text>(gw::value(lc, "Stantion_name", {560, 60}, {0, 320}, 44));
  ui->Stantion_build = eng::Handle<eng::Image>(gw::image(lc, "Stantion_build", "", {420, 260}, {0, 150}));
  // The station's picture is not known yet, so the image starts without one. Keeping the aspect
  // lets pictures of different proportions fit the 420 by 260 box undistorted.
  ui->Stantion_build->preserve_aspect = true;
  ui->Stantion_fabric = eng::Handle<eng::Text>(gw::value(lc, "Stantion_fabric", {560, 44}, {0, 0}, 30, gw::kRust));
  ui->Stantion_desc = eng::Handle<eng::Text>(gw::value(lc, "Stantion_desc", {540, 110}, {0, -75}, 24, gw::kMuted,
                                                       eng::FontStyle::regular));
  ui->Stantion_desc->wrap = true;
  // An empty place for the cargo's icon; nothing is put in it here, and the component receives the
  // object itself.
  eng::GameObject* icon = gw::element(lc, "CargoIcon", {80, 80}, {-230, -175});
  ui->cargoIconHolder = eng::Handle<eng::GameObject>(icon);
  ui->Stantion_resources_t = eng::Handle<eng::Text>(gw::value(lc, "Stantion_resources_t", {420, 40}, {30, -160}, 28,
                                                              gw::kInk, eng::FontStyle::bold, eng::TextAnchor::middle_left));
  ui->Stantion_resources_slider =
      eng::Handle<eng::Slider>(gw::bar(lc, "Stantion_resources_slider", {300, 24}, {-10, -200}, gw::kGold));
  ui->Stantion_resources_percent_t =
      eng::Handle<eng::Text>(gw::value(lc, "Stantion_resources_percent_t", {120, 40}, {210, -200}, 26));
  auto neighbour = [&](const char* name, const char* term, const char* fallback, float y, eng::Handle<eng::GameObject>& go,
                       eng::Handle<eng::Text>& text) {
    // Builds one caption-and-name line and writes the two handles through the reference
    // parameters. The component gets the whole line as well as the name, so for a missing
    // neighbour it can hide the caption too.
    eng::GameObject* g = gw::element(lc, name, {560, 60}, {0, y});
    gw::label(g, "Caption", term, fallback, {200, 44}, {-170, 0}, 24, gw::kMuted, eng::FontStyle::regular,
              eng::TextAnchor::middle_left);
    text = eng::Handle<eng::Text>(gw::value(g, "Name", {340, 44}, {100, 0}, 28, gw::kInk, eng::FontStyle::bold,
                                            eng::TextAnchor::middle_left));
    go = eng::Handle<eng::GameObject>(g);
  };
  neighbour("prevStantion", "Station_menu_prev", "Previous:", -265, ui->prevStantionGo, ui->prevStantion_name);
  neighbour("nextStantion", "Station_menu_next", "Next:", -320, ui->nextStantionGo, ui->nextStantion_name);

  // Right column: the repair rows, the status, repair-all and the add-on button.
  eng::GameObject* repair = gw::element(p, "panelRepair", {880, 760}, {320, -40});
  ui->panelRepair = eng::Handle<eng::GameObject>(repair);
  gw::label(repair, "Caption", "Station_menu_repairs", "Service", {600, 50}, {0, 330}, 34, gw::kInk, eng::FontStyle::bold);
  // Each position here, in `buy` and in kParts must mean the same part: index 3 is engine_button,
  // repairEngine and the `engine` row. A new part needs an entry in all three and a higher loop
  // limit.
  eng::Handle<Item_detail_garage>* rows[] = {&ui->fuel_button,   &ui->water_button,  &ui->sand_button,
                                             &ui->engine_button, &ui->filter_button, &ui->wheels_button};
  void (Stantion_ui::*buy[])(bool) = {&Stantion_ui::buyFuel,      &Stantion_ui::buyWater,  &Stantion_ui::buySand,
                                      &Stantion_ui::repairEngine, &Stantion_ui::buyFilter, &Stantion_ui::repairWheels};
  for (size_t i = 0; i < 6; ++i) {
    // Copied so that the callback holds the method itself and not a reference to the array, which
    // is gone when build_stations returns. Rows go down in steps of 100, from y 255 for fuel to
    // -245 for wheels, leaving 8 units between cards 92 high.
    auto fn = buy[i];
    *rows[i] = eng::Handle<Item_detail_garage>(repair_row(repair, kParts[i], {0, 255 - float(i) * 100}, s, [h, fn] {
      if (Stantion_ui* u = h.get()) (u->*fn)(false);
    }));
  }
  eng::Image* pill = gw::image(repair, "ColorStatus", "sprites/garage/bar_fill.svg", {300, 60}, {-280, -345});
  pill->type = eng::ImageType::sliced;
  pill->border = {10, 10, 10, 10};
  ui->ColorStatus = eng::Handle<eng::Image>(pill);
  ui->Status = eng::Handle<eng::Text>(gw::value(&pill->game_object(), "Status", {280, 50}, {0, 0}, 28, gw::kLight));
  eng::Button* all = gw::button(repair, "Repair_All", "", "", {60, -345}, {330, 84}, gw::Art::orange, call(&Stantion_ui::repairAll), 30);
  ui->repair_all_button = eng::Handle<eng::Button>(all);
  // One button has two faces at the same place, this one with the video icon and the tutorial's
  // free one. Both are left active here, so the component has to hide one of them; a press calls
  // repairAll with either.
  eng::GameObject* normal = gw::element(&all->game_object(), "RepairAllNormal", {320, 80}, {0, 0});
  gw::image(normal, "Video", "sprites/garage/icon_video.svg", {56, 56}, {-120, 0});
  gw::label(normal, "Text", "Station_repair_all", "Repair all", {230, 60}, {30, 0}, 30, gw::kLight, eng::FontStyle::bold);
  eng::GameObject* tutor = gw::element(&all->game_object(), "RepairAllTutor", {320, 80}, {0, 0});
  gw::label(tutor, "Text", "Station_repair_all_free", "Repair all free", {300, 60}, {0, 0}, 30, gw::kLight,
            eng::FontStyle::bold);
  ui->RepairAllNormal = eng::Handle<eng::GameObject>(normal);
  ui->RepairAllTutor = eng::Handle<eng::GameObject>(tutor);
  eng::Button* addBtn = gw::button(repair, "AddMission_Open", "Station_addon_open", "Extra cargo", {330, -345}, {200, 84},
                                   gw::Art::blue, call(&Stantion_ui::AddMissionMenuOpen), 28);
  ui->AddMissionButton = eng::Handle<eng::Button>(addBtn);

  // The add-on offer, in the place of the repair rows.
  eng::GameObject* offer = gw::element(p, "AddMissionPanel", {880, 760}, {320, -40});
  // The offer has the same size and position as panelRepair, so the two must not be visible
  // together. It is created later and would cover the rows.
  ui->addMissionPanel = eng::Handle<eng::GameObject>(offer);
  auto* am = offer->add_component<AddMissionMenuUI>();
  ui->addMissionMenu = eng::Handle<AddMissionMenuUI>(am);
  // The offer has its own component, which needs this link back to the menu. Its close and accept
  // buttons do not use it: they call Stantion_ui directly.
  am->stantion_Ui = h;
  gw::label(offer, "Caption", "Station_addon_title", "Extra cargo on the way", {700, 50}, {0, 330}, 34, gw::kInk,
            eng::FontStyle::bold);
  eng::Image* emp = gw::card(offer, "Employer", {840, 170}, {0, 205}, {0.93f, 0.9f, 0.83f, 1});
  eng::GameObject* ec = &emp->game_object();
  am->Em_avatar = eng::Handle<eng::Image>(gw::image(ec, "Em_avatar", "", {140, 140}, {-330, 0}));
  am->Em_avatar->preserve_aspect = true;
  am->Em_name = eng::Handle<eng::Text>(gw::value(ec, "Em_name", {500, 50}, {0, 40}, 34, gw::kInk, eng::FontStyle::bold,
                                                 eng::TextAnchor::middle_left));
  am->Em_rep_slider = eng::Handle<eng::Slider>(gw::bar(ec, "Em_rep_slider", {380, 24}, {-60, -30}, gw::kGreen));
  am->Em_rep_text = eng::Handle<eng::Text>(gw::value(ec, "Em_rep_text", {160, 40}, {230, -30}, 26));
  am->from_text = eng::Handle<eng::Text>(gw::value(offer, "from_text", {360, 50}, {-220, 70}, 30, gw::kInk));
  gw::image(offer, "Arrow", "sprites/garage/icon_right.svg", {60, 60}, {0, 70});
  am->to_text = eng::Handle<eng::Text>(gw::value(offer, "to_text", {360, 50}, {220, 70}, 30, gw::kInk));
  am->Dialog_text = eng::Handle<eng::Text>(gw::value(offer, "Dialog_text", {800, 150}, {0, -45}, 26, gw::kMuted,
                                                     eng::FontStyle::regular));
  am->Dialog_text->wrap = true;
  am->cargo_icon = eng::Handle<eng::GameObject>(gw::element(offer, "cargo_icon", {90, 90}, {-330, -175}));
  am->cargo_info = eng::Handle<eng::Text>(gw::value(offer, "cargo_info", {400, 50}, {-70, -175}, 30, gw::kInk,
                                                    eng::FontStyle::bold, eng::TextAnchor::middle_left));
  gw::image(offer, "RewardIcon", "sprites/icons/silver.svg", {56, 56}, {210, -175});
  am->reward = eng::Handle<eng::Text>(gw::value(offer, "reward", {180, 50}, {320, -175}, 36, gw::kInk));
  gw::button(offer, "AddMission_Close", "Station_addon_close", "Not now", {-200, -320}, {300, 90}, gw::Art::grey,
             call(&Stantion_ui::addMissionMenuClose), 32);
  gw::button(offer, "AddMission_Accept", "Station_addon_accept", "Take the cargo", {200, -320}, {340, 90}, gw::Art::green,
             call(&Stantion_ui::addMissionMenuAccept), 32);
  // Switched off separately from the menu, so that opening the menu for the first time shows the
  // repair rows and not an offer that has not been filled in.
  offer->set_active(false);

  // The load alert after the stop at the mission's start.
  gw::Window a = gw::window(canvas, "StationAlert", {900, 460}, "Station_alert_title", "Loading", nullptr);
  // The alert hangs on the canvas and not on StationMenu, so it can be shown while the menu and
  // its open button are hidden.
  ui->alert_obj = eng::Handle<eng::GameObject>(a.root);
  gw::label(a.panel, "Text", "Station_alert_text", "The cargo waits at the station", {800, 60}, {0, 60}, 32, gw::kInk);
  ui->AlertNameStantion = eng::Handle<eng::Text>(gw::value(a.panel, "AlertNameStantion", {800, 60}, {0, -10}, 40));
  gw::button(a.panel, "StationAlert_Ok", "Station_alert_ok", "Load", {0, -140}, {320, 96}, gw::Art::green,
             call(&Stantion_ui::AlertOk), 36);

  // Hides the open button and the panel until the component shows them for a station zone. The
  // route bar is not under this object and is unaffected.
  menuObj->set_active(false);
  return out;
}

void check_stations_content(const eng::Localization& texts, const std::filesystem::path& root,
                            std::vector<ContentProblem>& out) {
  const std::string file = "scenes/gameplay.json";
  Gameplay_settings s;
  std::vector<ContentProblem> ignored;  // the cab's check reports the file's kind problems
  // Without readable settings nothing below is checked, neither pictures nor texts, so a file that
  // fails to load gives no station problems at all here.
  if (!read_gameplay_settings(root / "scenes" / "gameplay.json", s, ignored)) return;
  for (const auto& p : stations_settings_problems(s.stations)) {
    // A problem text has the form `field: message` and is split at the first colon and space. A
    // text beginning `countUpdate: ` is reported under stations.countUpdate, with the rest as its
    // message.
    const auto colon = p.find(": ");
    out.push_back({file, "stations." + p.substr(0, colon), p.substr(colon + 2)});
  }
  std::error_code ec;
  for (const auto& sprite : station_sprites())
    if (!std::filesystem::is_regular_file(root / sprite, ec)) out.push_back({sprite, "", "missing (a station picture)"});
  // Collects the keys that need a text: those named by the status rows, and any key beginning with
  // `Station_` found in at least one language. The set removes duplicates, so a key present in
  // several languages is checked once.
  std::set<std::string> keys;
  for (const auto& r : s.stations.statuses)
    if (!r.Text.empty()) keys.insert(r.Text);
  const auto codes = texts.language_codes();
  for (const auto& c : codes)
    if (const auto* lang = texts.language_by_code(c))
      for (const auto& [k, v] : lang->terms)
        if (k.rfind("Station_", 0) == 0) keys.insert(k);
  // Tests each key against each language. With three languages, a key translated in only one gives
  // two problems, and a status key that exists nowhere gives three.
  for (const auto& k : keys)
    for (const auto& c : codes)
      if (!texts.lookup(c, k).found()) out.push_back({"localization", k, "no text in " + c});
}

}  // namespace rh::scenes
