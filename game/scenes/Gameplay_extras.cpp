/*
 * Adds the boosters, the tow locomotive and the crew's perks to a cab that is already built. Each
 * has a builder that creates a host object with the controlling component, copies its settings,
 * makes its buttons and windows and hands their handles to the component, which runs them from
 * then on. `build_run_extras` calls the builders, boosters first because the tow keeps a pointer
 * to them, and then joins the results to the train's sound, the station zones and the cab's keys
 * through callbacks. The content check covers the pictures and the tow's layout.
 */
#include "game/scenes/Gameplay_extras.h"

#include <fmt/format.h>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/SliderAdd.h"
#include "game/Sound/Train_sound_controller.h"
#include "game/content/ContentCheck.h"
#include "game/content/ContentPack.h"
#include "game/gameplay/Extras/CrewController.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/gameplay/Stantion/Stantion_gp_zone.h"
#include "game/gameplay/TowTrain.h"
#include "game/gameplay/Train/Busters.h"
#include "game/gameplay/Train/Train_layout.h"
#include "game/gameplay/Train/Train_manager.h"
#include "game/gameplay/UI/Arrow_indicator.h"
#include "game/gameplay/UI/Cab_keys.h"
#include "game/gameplay/UI/Force_slider.h"
#include "game/gameplay/UI/UI_train_controller.h"
#include "game/gameplay/UI/Vertical_slider.h"
#include "game/menu/Crew/Crew_Window.h"
#include "game/scenes/Gameplay_cab.h"
#include "game/scenes/Garage_widgets.h"

namespace rh::scenes {

namespace w = garage_widgets;

namespace {

const char* kBoosterIcons[3] = {"sprites/garage/booster_sand.svg", "sprites/garage/booster_water.svg",
                                "sprites/garage/booster_engine.svg"};
// Index 0, 1 and 2 mean sand, water and engine throughout: in these tables, in the handle arrays
// below, in `Busters_list` and in the numbers passed to `ActivateBust` and `OpenPayBuster`. The
// settings have to list their boosters in the same order.
const char* kKinds[3] = {"Sand", "Water", "Engine"};

eng::GameObject* anchored(eng::GameObject* parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 size,
                          eng::Vec2 pos) {
  eng::GameObject* o = w::element(parent, name, size, pos);
  auto* rt = o->get_component<eng::RectTransform>();
  rt->anchor_min = rt->anchor_max = anchor;
  // The position is set a second time because the anchors have moved since the element was made;
  // it now counts from the new anchor point.
  rt->set_anchored_position(pos);
  return o;
}

// A picture button of the cab (its art carries its own frame).
eng::Button* cab_button(eng::GameObject* parent, const std::string& name, const std::string& sprite, eng::Vec2 size,
                        eng::Vec2 pos, std::function<void()> click) {
  eng::Image* img = w::image(parent, name, sprite, size, pos);
  // The image has to take presses, or the button on the same object would receive no clicks.
  img->raycast_target = true;
  auto* b = img->game_object().add_component<eng::Button>();
  b->on_click.connect(std::move(click));
  return b;
}

// Turns a gauge name from the settings into the cab's gauge. The names are the same as the cab's
// object names. An unknown name gives an empty handle and no error, so that booster simply has no
// gauge there.
eng::Handle<Arrow_indicator> gauge_named(const UI_train_controller& ui, const std::string& n) {
  if (n == "speedometr") return ui.speedometr;
  if (n == "termometr") return ui.termometr;
  if (n == "fuel_Indicator") return ui.fuel_Indicator;
  if (n == "water_Indicator") return ui.water_Indicator;
  if (n == "sand_Indicator") return ui.sand_Indicator;
  return {};
}

Busters* build_boosters(eng::Scene& scene, const Cab& cab, const Gameplay_settings& s) {
  const Run_extras_settings& x = s.run_extras;
  eng::GameObject* bay = cab.ui->game_object().find("BustersPanel");
  eng::GameObject* host = scene.create_object("Busters");
  auto* b = host->add_component<Busters>();
  b->kPitch = x.kPitch;
  b->kVolume = x.kVolume;
  // The button and the timer bars go into the bay at the left edge; if the cab has no such panel
  // they hang from the controller's root, so the boosters can still be reached.
  eng::GameObject* parent = bay ? bay : &cab.ui->game_object();
  b->BusterButton = cab_button(parent, "BusterButton", "sprites/cab/booster_button.svg", {104, 104}, {0, 120},
                               [b] { b->OpenWindow(); });
  // The limit of three protects `kKinds[i]`, which has only three names; further entries in the
  // settings are ignored.
  for (size_t i = 0; i < x.busters.size() && i < 3; ++i) {
    const Run_buster_entry& e = x.busters[i];
    Busters::Buster k;
    k.Name = e.Name;
    k.kCost = e.kCost;
    k.Speed = e.Speed;
    k.Power = e.Power;
    k.Friction = e.Friction;
    k.WheelDamage = e.WheelDamage;
    k.K_temperature_water = e.K_temperature_water;
    k.Time = e.Time;
    k.infinitySand = e.infinitySand;
    k.infinityWater = e.infinityWater;
    k.infinityFuel = e.infinityFuel;
    k.Sound = e.Sound;
    // The first gauge name goes to `Arrow_Indicator` and the second to `Arrow_Indicator2`; later
    // ones are not used. With an empty list both handles stay empty.
    if (!e.gauges.empty()) k.Arrow_Indicator = gauge_named(*cab.ui, e.gauges[0]);
    if (e.gauges.size() > 1) k.Arrow_Indicator2 = gauge_named(*cab.ui, e.gauges[1]);
    // Only the exact words "sand" and "water" attach a valve; other text leaves `Slider` empty.
    // The force lever has a field of its own, so a booster can hold a valve and the lever
    // together.
    if (e.valve == "sand") k.Slider = cab.ui->sand_slider;
    if (e.valve == "water") k.Slider = cab.ui->water_slider;
    if (e.lever) k.SliderF = cab.ui->force_slider;
    // The timer bars of all kinds lie on the same spot in the bay. Each starts full and hidden,
    // and has to be made active to be seen.
    eng::Slider* bar = w::bar(parent, std::string("BusterTimer_") + kKinds[i], {96, 18}, {0, -130}, w::kGold);
    bar->set_value(1);
    bar->game_object().set_active(false);
    k.TimerSlider = bar;
    // The list receives a copy, so `k` has to be complete by now; a field set on it after this
    // line would not reach the booster.
    b->Busters_list.push_back(k);
  }

  // The booster window: one column a kind, apply or buy.
  w::Window win = w::window(cab.canvas, "BusterWindow", {1180, 640}, "Gameplay_boosters_title", "Boosters",
                            [b] { b->CloseWindow(); });
  b->BusterWindow = win.root;
  // These arrays hold the addresses of the component's separately named handles, so that the loop
  // can fill them by index. A new kind needs an entry in each array as well as a higher loop
  // limit.
  eng::Handle<eng::GameObject>* apply[3] = {&b->ApplySand, &b->ApplyWater, &b->ApplyEngine};
  eng::Handle<eng::GameObject>* pay[3] = {&b->PaySand, &b->PayWater, &b->PayEngine};
  eng::Handle<eng::Text>* count[3] = {&b->SandCount, &b->WaterCount, &b->EngineCount};
  eng::Handle<eng::Button>* payBtn[3] = {&b->PaySandBtn, &b->PayWaterBtn, &b->PayEngineBtn};
  const char* nameTerms[3] = {"Gameplay_booster_sand", "Gameplay_booster_water", "Gameplay_booster_engine"};
  const char* nameTexts[3] = {"Sand", "Water", "Engine"};
  const char* descTerms[3] = {"Gameplay_booster_sand_text", "Gameplay_booster_water_text",
                              "Gameplay_booster_engine_text"};
  const char* descTexts[3] = {"Endless sand and a firmer grip", "A full tank that cools twice as well",
                              "More speed and pulling power"};
  for (int i = 0; i < 3; ++i) {
    // The column centres come out at -380, 0 and 380. With cards 340 wide this leaves gaps of 40,
    // and the three columns take up 1100 of the window's 1180.
    const float cx = -380.0f + 380.0f * float(i);
    eng::GameObject* col = &w::card(win.panel, std::string("Booster_") + kKinds[i], {340, 470}, {cx, -40},
                                    {0.95f, 0.93f, 0.88f, 1})->game_object();
    w::image(col, "Icon", kBoosterIcons[i], {170, 170}, {0, 120});
    w::label(col, "Name", nameTerms[i], nameTexts[i], {300, 50}, {0, 10}, 36, w::kInk, eng::FontStyle::bold);
    w::label(col, "Text", descTerms[i], descTexts[i], {300, 80}, {0, -50}, 24, w::kMuted);
    *count[i] = w::value(col, "Count", {120, 60}, {110, 190}, 40, w::kRust);
    // The use and buy buttons have the same place and size, so one of them has to be hidden while
    // the other is offered. `Busters` gets both objects for this. The index is captured by value
    // because the loop variable is gone by the time of a click.
    eng::Button* a = w::button(col, std::string("Apply") + kKinds[i], "Gameplay_booster_apply", "Use", {0, -165},
                               {260, 86}, w::Art::green, [b, i] { b->ActivateBust(i); }, 36);
    *apply[i] = &a->game_object();
    eng::Button* p = w::button(col, std::string("Pay") + kKinds[i] + "Btn", "", "", {0, -165}, {260, 86}, w::Art::orange,
                               [b, i] { b->OpenPayBuster(i); }, 36);
    // The buy button was made without a text of its own, because it shows a coin and a word side
    // by side; both are added as its children.
    w::image(&p->game_object(), "Gold", "sprites/icons/gold.svg", {46, 46}, {-70, 0});
    w::label(&p->game_object(), "Buy", "Gameplay_booster_buy", "Buy", {150, 60}, {30, 0}, 34, w::kLight,
             eng::FontStyle::bold);
    *pay[i] = &p->game_object();
    *payBtn[i] = p;
  }

  // The purchase window.
  w::Window buy = w::window(cab.canvas, "PayBusterWindow", {900, 640}, "Gameplay_booster_buy_title", "Buy boosters",
                            [b] { b->closePayBuster(); });
  b->payBusterWindow = buy.root;
  eng::Handle<eng::GameObject>* pics[3] = {&b->PayObjSand, &b->PayObjWater, &b->PayObjEngine};
  // The three pictures lie on top of each other, one for each kind, and the window is shared. The
  // one for the chosen kind should be the only one active.
  for (int i = 0; i < 3; ++i)
    *pics[i] = &w::image(buy.panel, std::string("PayObj") + kKinds[i], kBoosterIcons[i], {200, 200}, {0, 110})
                    ->game_object();
  // Minus and plus call the same method with -1 and 1, so both directions of the count are handled
  // in one place.
  b->PayBtnMinus = w::button(buy.panel, "PayBtnMinus", "", "-", {-220, -40}, {100, 90}, w::Art::blue,
                             [b] { b->payCountPlus(-1); }, 56);
  b->payCountT = w::value(buy.panel, "payCountT", {200, 80}, {0, -40}, 52, w::kInk);
  b->PayBtnPlus = w::button(buy.panel, "PayBtnPlus", "", "+", {220, -40}, {100, 90}, w::Art::blue,
                            [b] { b->payCountPlus(1); }, 56);
  eng::Button* payNow = w::button(buy.panel, "PayBusterBtn", "", "", {0, -180}, {340, 96}, w::Art::green,
                                  [b] { b->PayBuster(); }, 40);
  w::image(&payNow->game_object(), "Gold", "sprites/icons/gold.svg", {52, 52}, {-100, 0});
  // The price is a child of the purchase button and is kept as a handle, so it can be rewritten
  // when the count changes without rebuilding the button.
  b->payCost = w::value(&payNow->game_object(), "payCost", {200, 70}, {30, 0}, 44, w::kLight);
  b->PayBusterBtn = payNow;
  w::image(buy.panel, "BankGoldIcon", "sprites/icons/gold.svg", {44, 44}, {-380, 250});
  b->BankGold = w::value(buy.panel, "BankGold", {140, 50}, {-290, 250}, 32, w::kInk, eng::FontStyle::bold,
                         eng::TextAnchor::middle_left);
  w::image(buy.panel, "BankSilverIcon", "sprites/icons/silver.svg", {44, 44}, {240, 250});
  b->BankSilver = w::value(buy.panel, "BankSilver", {140, 50}, {330, 250}, 32, w::kInk, eng::FontStyle::bold,
                           eng::TextAnchor::middle_left);
  return b;
}

// Needs the finished boosters and the train manager, both of which the tow keeps for its later
// work. Its windows are built here once and then only shown and hidden.
TowTrain* build_tow(eng::Scene& scene, const Cab& cab, Train_manager& manager, Busters* boosters,
                    const Gameplay_settings& s) {
  const Run_tow_settings& x = s.run_extras.tow;
  eng::GameObject* host = scene.create_object("TowTrain");
  auto* t = host->add_component<TowTrain>();
  t->UI_Train_Controller = cab.ui;
  t->Train_Manager = &manager;
  t->BusterSrc = boosters;
  t->towLayout = x.layout;
  t->towRecord = x.record;
  t->minDistToTrain = x.minDistToTrain;
  t->TutorialSlideId = x.TutorialSlideId;
  eng::GameObject* bay = cab.ui->game_object().find("BustersPanel");
  eng::Button* tb = cab_button(bay ? bay : &cab.ui->game_object(), "TowButton", "sprites/cab/tow_button.svg",
                               {104, 104}, {0, -5}, [t] { t->OpenWindow(); });
  t->button = tb;
  // The reminder pulse is a component of the button's own object, so its scaling acts on the
  // button and the picture together.
  auto* pulse = tb->game_object().add_component<Tow_notify>();
  pulse->TimeBetweenNotify = x.TimeBetweenNotify;
  pulse->Scale = x.Scale;
  pulse->ScaleTime = x.ScaleTime;
  pulse->Count = x.Count;
  pulse->AllCount = x.AllCount;

  w::Window win = w::window(cab.canvas, "TowWindow", {1000, 600}, "Gameplay_tow_title", "Call a tow locomotive",
                            [t] { t->CloseWindow(); });
  t->Window_panel = win.root;
  w::image(win.panel, "TowPicture", "sprites/cab/tow_button.svg", {220, 220}, {-300, 40});
  w::label(win.panel, "TowText", "Gameplay_tow_text", "A tow locomotive comes to pull your train to the next station.",
           {520, 200}, {130, 60}, 32, w::kInk, eng::FontStyle::regular, eng::TextAnchor::middle_left);
  // This row and `TutorialAccept` below occupy the same place as two alternatives: one offers a
  // video or gold, the other a free call. `TowTrain` holds both and has to show just one.
  eng::GameObject* normal = w::element(win.panel, "NormalAccept", {900, 140}, {0, -190});
  eng::Button* ads = w::button(normal, "AdsButton", "Gameplay_tow_ads", "Watch", {-210, 0}, {360, 100}, w::Art::orange,
                               [t] { t->CallTowTrainAds(); }, 36);
  w::image(&ads->game_object(), "Video", "sprites/garage/icon_video.svg", {60, 60}, {-130, 0});
  eng::Button* gold = w::button(normal, "GoldButton", "", "", {210, 0}, {360, 100}, w::Art::green,
                                [t] { t->CallTowTrainGold(); }, 36);
  w::image(&gold->game_object(), "Gold", "sprites/icons/gold.svg", {56, 56}, {-90, 0});
  t->CostTowText = w::value(&gold->game_object(), "CostTowText", {200, 70}, {40, 0}, 44, w::kLight);
  t->GoldButton = gold;
  t->NormalAccept = normal;
  eng::GameObject* tutorial = w::element(win.panel, "TutorialAccept", {900, 140}, {0, -190});
  // The free button calls the same method as the video button and passes nothing to tell them
  // apart, so the difference between the two cases has to be made inside `TowTrain`.
  w::button(tutorial, "TowFreeButton", "Gameplay_tow_free", "Call for free", {0, 0}, {420, 100}, w::Art::green,
            [t] { t->CallTowTrainAds(); }, 36);
  t->TutorialAccept = tutorial;

  // The notice hangs from the canvas and not from the tow window, so it can stay on screen after
  // that window has closed. It starts hidden.
  eng::GameObject* connecting = anchored(cab.canvas, "Connectiong_panel", {0.5f, 1.0f}, {700, 110}, {0, -250});
  w::card(connecting, "Card", {700, 110}, {0, 0}, {0.98f, 0.96f, 0.91f, 0.95f});
  w::image(connecting, "Icon", "sprites/cab/tow_button.svg", {86, 86}, {-290, 0});
  w::label(connecting, "Text", "Gameplay_tow_connecting", "The tow is on its way…", {560, 80}, {50, 0}, 28,
           w::kInk, eng::FontStyle::bold);
  connecting->set_active(false);
  t->Connectiong_panel = connecting;
  return t;
}

CrewController* build_crew(eng::Scene& scene, const Cab& cab, const Gameplay_settings& s) {
  const Run_crew_settings& x = s.run_extras.crew;
  eng::GameObject* host = scene.create_object("CrewController");
  auto* c = host->add_component<CrewController>();
  c->TimeOutPerks = x.TimeOutPerks;
  c->Duration = x.Duration;
  c->DisabledColor = x.DisabledColor;
  eng::GameObject* ui = &cab.ui->game_object();
  eng::GameObject* bar = anchored(ui, "CrewBar", {0.5f, 1.0f}, {240, 110}, {440, -95});
  // The number given to `OpenWindow` names the crew member: 0 is the driver and 1 the mechanic,
  // the same order as the two panels of the window further down. The driver's button also serves
  // as `StartPosition`.
  c->StartPosition =
      &cab_button(bar, "CrewDriver", "sprites/garage/crew_driver_1.svg", {100, 100}, {-60, 0}, [c] { c->OpenWindow(0); })
           ->game_object();
  cab_button(bar, "CrewMechanic", "sprites/garage/crew_mechanic_1.svg", {100, 100}, {60, 0}, [c] { c->OpenWindow(1); });
  // The icon row below the speed limiter.
  eng::GameObject* row = anchored(ui, "LayoutPerkList", {0.5f, 1.0f}, {600, 90}, {0, -215});
  // The row touches the speed limiter without overlapping it: the limiter's centre is 95 below the
  // top and its half height 75, so it ends at 170, where this row, centred at 215 with a half
  // height of 45, begins.
  auto* group = row->add_component<LayoutHorizontalGroupAnimate>();
  group->space = x.space;
  // The row and the controller get the same duration, so the movement of the icons and the
  // controller's own timing stay together.
  group->Duration = x.Duration;
  c->LayoutPerkList = row;
  c->Group = group;
  // Makes one new badge under `parent` on each call and returns its item. The inner icon has no
  // picture yet, so the caller has to set it. Nothing is captured, so the function stays valid
  // after this builder has returned.
  c->iconTemplate = [](eng::GameObject* parent) -> PerkAnimItem* {
    eng::Image* panel = w::image(parent, "PerkIcon", "sprites/cab/perk_badge.svg", {84, 84}, {0, 0});
    auto* item = panel->game_object().add_component<PerkAnimItem>();
    item->panel = panel;
    item->icon = w::image(&panel->game_object(), "Icon", "", {60, 60}, {0, 0});
    return item;
  };
  // The button perks' panels at the right edge, out of view at x 600.
  eng::GameObject* side = anchored(ui, "PerkPanels", {1.0f, 0.5f}, {320, 120}, {-200, 170});
  c->StartPosition2 = side;
  // Without an installed content pack there are no perks to go through, and both the button panels
  // and the window's lists stay empty.
  if (const ContentPack* pack = ContentPack::installed())
    for (const auto& perk : pack->Perks.perks) {
      // Only perks that the player sets off by a button get a side panel; the others appear just
      // in the crew window.
      if (!perk.isActivePerk) continue;
      const std::string name = fmt::format("PerkPanel_{}", int(perk.Type));
      eng::GameObject* slot = w::element(side, name, {320, 120}, {0, 0});
      auto* item = slot->add_component<PerkNotificationItem>();
      item->type = perk.Type;
      // The slot stays in place and its panel starts 600 to the right. The slot's centre is 200
      // inside the right edge, so the panel's centre is 400 outside it and its left side still 240
      // outside. All slots share one place.
      eng::GameObject* panel = &w::card(slot, "Panel", {320, 120}, {600, 0}, {0.98f, 0.96f, 0.91f, 1})->game_object();
      item->Panel = panel;
      panel->set_active(false);  // out of view until its perk fires
      item->Avatar = w::image(panel, "Avatar",
                              perk.Crew_Type == Crew_type::Driver ? "sprites/garage/crew_driver_1.svg"
                                                                  : "sprites/garage/crew_mechanic_1.svg",
                              {90, 90}, {-100, 0});
      // The button goes through the panel's own item, so the click reaches the perk whose type was
      // stored in that item above.
      eng::Button* use = w::button(panel, name + "_Use", "", "", {60, 0}, {170, 90}, w::Art::green,
                                   [item] { item->Click(); });
      w::image(&use->game_object(), "Icon", perk.icon.path, {70, 70}, {0, 0});
      c->PerksPanels.emplace_back(item);
    }

  // The crew window.
  w::Window win = w::window(cab.canvas, "CrewWindow", {1240, 760}, "Gameplay_crew_title", "Crew",
                            [c] { c->CloseWindow(); });
  c->window = win.root;
  c->Avatar = w::image(win.panel, "Avatar", "sprites/garage/crew_driver_1.svg", {300, 300}, {-420, 80});
  c->progress = w::slider_add(win.panel, "Progress", {300, 40}, {-420, -130}, w::kGreen, w::kGold, true);
  // The two lists have the same place and size in the window, so only the one for the chosen crew
  // member should be active.
  eng::GameObject* panels[2] = {w::element(win.panel, "DriverPanel", {760, 560}, {180, -40}),
                                w::element(win.panel, "MechanicPanel", {760, 560}, {180, -40})};
  w::label(panels[0], "Who", "Gameplay_crew_driver", "Driver", {400, 60}, {0, 250}, 40, w::kInk, eng::FontStyle::bold);
  w::label(panels[1], "Who", "Gameplay_crew_mechanic", "Mechanic", {400, 60}, {0, 250}, 40, w::kInk,
           eng::FontStyle::bold);
  c->DriverPanel = panels[0];
  c->MechanicPanel = panels[1];
  // Each crew member has a separate row counter, so both lists fill without gaps even when the
  // pack mixes driver and mechanic perks.
  size_t k[2] = {0, 0};
  if (const ContentPack* pack = ContentPack::installed())
    for (const auto& perk : pack->Perks.perks) {
      const int who = perk.Crew_Type == Crew_type::Driver ? 0 : 1;
      // Rows start at 170 and go down by 88: 170, 82, -6 and so on. A card is 80 high, which
      // leaves a gap of 8. Five rows fit in the panel's height of 560; a sixth, at -270, would
      // reach below its lower edge.
      const float y = 170 - float(k[who]++) * 88;
      eng::GameObject* r =
          &w::card(panels[who], fmt::format("CrewPerk_{}", int(perk.Type)), {740, 80}, {0, y})->game_object();
      auto* item = r->add_component<PerkItemList>();
      item->Panel = r->get_component<eng::Image>();
      item->Icon = w::image(r, "Icon", "", {62, 62}, {-320, 0});
      item->Type = perk.Type;
      item->Type_crewer = perk.Crew_Type;
      // The term is made from the perk's number, so type 3 asks for "Garage_perk_3". The perk's
      // own name from the pack is passed along as the plain text.
      item->Description = w::label(r, "Description", fmt::format("Garage_perk_{}", int(perk.Type)), perk.PerkName,
                                   {500, 72}, {10, 0}, 26, w::kInk, eng::FontStyle::regular,
                                   eng::TextAnchor::middle_left);
      item->Percent = w::value(r, "Percent", {120, 60}, {290, 0}, 30, w::kRust);
      // The lock text lies across the description, so the two are meant to be shown in turn. Its
      // object is stored instead of its text, because it is only switched on and off.
      item->LockText = &w::label(r, "Lock", "Garage_perk_locked", "Locked", {300, 60}, {-20, 0}, 26, w::kMuted)
                            ->game_object();
      c->Perks.emplace_back(item);
    }
  return c;
}

}  // namespace

// These come in addition to the cab's own list. The tow's JSON file can stand among the pictures
// because the check only asks whether a file exists.
const std::vector<std::string>& run_extras_sprites() {
  static const std::vector<std::string> list{"sprites/cab/booster_button.svg", "sprites/cab/tow_button.svg",
                                             "sprites/cab/perk_badge.svg", "sprites/trains/tow_body.svg",
                                             "sprites/trains/tow_detail.svg", "sprites/trains/tow.json"};
  return list;
}

void check_run_extras_content(const Gameplay_settings& s, const std::filesystem::path& root,
                              std::vector<ContentProblem>& out) {
  std::error_code ec;
  for (const auto& sprite : run_extras_sprites())
    if (!std::filesystem::is_regular_file(root / sprite, ec)) out.push_back({sprite, "", "missing (a run extra's picture)"});
  // The layout is read only for the problems that reading adds to `out`; the result itself is
  // dropped. This way a faulty tow layout is reported before a run tries to use it.
  Train_layout layout;
  read_train_layout(root, s.run_extras.tow.layout, layout, out);
}

// Call this once the cab, the train manager and the key handler exist. The manager must outlive
// the tow's use of it, since it is passed on by address.
void build_run_extras(eng::Scene& scene, const Cab& cab, Train_manager& manager, Cab_keys& keys,
                      const Gameplay_settings& settings) {
  Busters* boosters = build_boosters(scene, cab, settings);
  manager.busters_src = boosters;
  TowTrain* tow = build_tow(scene, cab, manager, boosters, settings);
  // The train sound (when the scene has one): a booster scales its engine loop's ranges, a tow
  // takes it over while it pulls.
  boosters->soundPitchPower = [] {
    // The sound controller is looked up on each call and not remembered, so null is returned
    // whenever there is none. Otherwise the caller gets the address of the live value and can
    // change it in place.
    Train_sound_controller* s = Train_sound_controller::Instance;
    return s ? &s->pitchPower : nullptr;
  };
  boosters->soundVolumePower = [] {
    Train_sound_controller* s = Train_sound_controller::Instance;
    return s ? &s->volumePower : nullptr;
  };
  tow->soundFollow = [](Train_controller& t) {
    if (Train_sound_controller* s = Train_sound_controller::Instance) s->InitTrain(&t);
  };
  // Station zones block the tow button and uncouple the tow. Only a tow that still pulls is
  // blocked: one driving away after its uncoupling may pass a zone, and the button stays usable.
  eng::Handle<TowTrain> th(tow);
  // These hooks belong to the zone class and not to an object of this scene, so they can outlast
  // the tow. They hold a handle, which turns up empty once the tow is gone, and the call then does
  // nothing. Building another run replaces them.
  Stantion_gp_zone::tow().ButtonDeactive = [th] {
    if (TowTrain* x = th.get(); x && x->spring) x->BlockButtonCall(true);
  };
  Stantion_gp_zone::tow().DisconectAndAway = [th](bool neutral) {
    // Unlike the button block above, this passes the request on whether or not the tow still
    // pulls; `neutral` goes through unchanged.
    if (TowTrain* x = th.get()) x->DisconectAndAway(neutral);
  };
  build_crew(scene, cab, settings);
  // The key callbacks also use handles instead of plain pointers, so a key pressed after the
  // objects are destroyed finds nothing and returns.
  eng::Handle<Busters> b(boosters);
  eng::Handle<TowTrain> t(tow);
  // B and T open and close the booster and tow windows; Escape closes whichever is open.
  auto boosters_open = [](const Busters& x) {
    // The purchase window counts as open too. Pressing the key while buying therefore takes the
    // closing path and does not open the booster window a second time.
    return (x.BusterWindow && x.BusterWindow->active_self()) || (x.payBusterWindow && x.payBusterWindow->active_self());
  };
  auto tow_open = [](const TowTrain& x) { return x.Window_panel && x.Window_panel->active_self(); };
  keys.boosters = [b, boosters_open] {
    Busters* x = b.get();
    if (!x) return;
    // Closing is always possible, but opening by key follows the button: while the button is
    // missing or not interactable, the key does nothing. The tow key below does not look at its
    // button and calls `OpenWindow` directly.
    if (boosters_open(*x)) x->CloseWindow();
    else if (x->BusterButton && x->BusterButton->is_interactable()) x->OpenWindow();
  };
  keys.tow = [t, tow_open] {
    TowTrain* x = t.get();
    if (!x) return;
    if (tow_open(*x)) x->CloseWindow();
    else x->OpenWindow();
  };
  // Both windows are examined, not just the first one found open. The result tells the key handler
  // whether this press closed something: with no window open it is false, and the handler can give
  // the key another use.
  keys.closeWindows = [b, t, boosters_open, tow_open] {
    bool closed = false;
    if (Busters* x = b.get(); x && boosters_open(*x)) {
      x->CloseWindow();
      closed = true;
    }
    if (TowTrain* x = t.get(); x && tow_open(*x)) {
      x->CloseWindow();
      closed = true;
    }
    return closed;
  };
}

}  // namespace rh::scenes
