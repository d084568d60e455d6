// "Menu": the garage. The line-up of locomotives with its card, the workshop with its upgrade
// rows and repairs, the paint page, the new-train timer, the store, the crew, the daily bonus,
// the achievements, settings, the rating window and the online gate; "Go_Map" leaves for the
// map. Object names are fixed for scripted input (docs/controls.md).
#include <fmt/format.h>

#include "engine/core/developer.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/saved_text.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/services/service_view_kit.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/localized_text.h"
#include "engine/localization/localization.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "game/Alert.h"
#include "game/Data_manager/Data_manager.h"
#include "game/content/ContentPack.h"
#include "game/gameplay/Train/Train_builder.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/NoInternetWindow.h"
#include "game/Review.h"
#include "game/Settings.h"
#include "game/SliderAdd.h"
#include "game/Store/StoreBase.h"
#include "game/TextResizeWithLanguage.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/menu/Achivments_ui.h"
#include "game/menu/Crew/Crew_Window.h"
#include "game/menu/DailyBonus.h"
#include "game/menu/Garage_settings.h"
#include "game/menu/Menu.h"
#include "game/menu/PushNotification.h"
#include "game/menu/Select_locomotive.h"
#include "game/menu/Train_color.h"
#include "game/menu/Upgrade_window.h"
#include "game/Tutorial/Tutorial_builder.h"
#include "game/scenes/Developer_tools.h"
#include "game/scenes/Garage_widgets.h"
#include "game/scenes/Scene_ui.h"
#include "game/scenes/Scenes.h"

namespace rh::scenes {

namespace {

namespace w = garage_widgets;
using eng::Vec2;

constexpr float kUnitsPerMetre = 78;

// The returned word becomes part of object names ("TrainCard_engine_Bar", "Upgrade_engine"), of
// localization terms ("Garage_part_engine") and of the icon path. Changing a word here therefore
// renames objects that scripted input looks for and needs matching terms and sprites.
const char* part_key(Detail_type t) {
  switch (t) {
    case Detail_type::engine: return "engine";
    case Detail_type::wheels: return "wheels";
    case Detail_type::filter: return "filter";
    case Detail_type::water: return "water";
    case Detail_type::sand: return "sand";
    case Detail_type::fuel: return "fuel";
  }
  // Reached when the value is none of the six listed cases. The function still has to return a
  // usable key, so such a value takes the engine's names and icon.
  return "engine";
}

// A text that shrinks to fit its box (longer translations).
void fit(eng::Text* t, int min, int max) {
  // Best fit picks a size between min and max, and wrapping is off so that a long translation gets
  // smaller instead of breaking onto a second line. The callers here pass the label's own font
  // size as max, so short texts keep their designed size.
  t->best_fit = true;
  t->wrap = false;
  t->min_size = min;
  t->max_size = max;
}

// Wheels, for example, give "sprites/garage/part_wheels.svg". The train card and the workshop rows
// both take their icons from here, so one part has the same picture on both pages.
std::string part_icon(Detail_type t) { return fmt::format("sprites/garage/part_{}.svg", part_key(t)); }

// The hall the line-up stands in is in world space under the scene's camera, framed like the
// canvas: the stage object works in canvas units (1920 × 1080 on screen) and each entry holds
// the record's display locomotive, scaled back to metres.
constexpr float kHallHalfHeight = 540;

// Size and position are in the parent's units. Under the stage that means canvas units, so {1920,
// 1080} fills the screen even though the sprite lives in world space and not on the canvas.
eng::SpriteRenderer* hall_sprite(eng::GameObject* parent, const char* name, const char* file, Vec2 size, Vec2 pos,
                                 int order) {
  eng::GameObject* o = parent->world().create_object(name, parent);
  o->set_local_position({pos.x, pos.y, 0});
  auto* sr = o->add_component<eng::SpriteRenderer>();
  sr->sprite = file;
  sr->size = size;
  sr->order_in_layer = order;
  return sr;
}

// One line-up entry: the display locomotive, centred on the entry, wheels on the row's line.
eng::GameObject* make_model(eng::GameObject* parent, const Train_data_sm& rec) {
  // The line-up calls this through its makeModel hook, and it can return nullptr: when the
  // record's path has no layout, or when the locomotive can't be built from it. The caller has to
  // cope with an entry that has no model.
  const Train_layout* l = train_layout(rec.trainTemplate.path);
  Train_controller* t = l ? build_locomotive(rec, *l, {0, 0}, false) : nullptr;
  if (!t) return nullptr;
  // The entry is created after the null check, so a failed build leaves no empty "Model" object
  // behind in the row.
  eng::GameObject* entry = parent->world().create_object("Model", parent);
  entry->set_local_scale({kUnitsPerMetre, kUnitsPerMetre, 1});
  eng::GameObject& loco = t->game_object();
  loco.set_parent(entry, false);
  // Positions inside the entry are in metres because the entry carries the factor 78. A layout 12
  // m long is moved to x = -6, which is 468 canvas units left of the entry's origin, so the row
  // can space entries by their centres whatever their lengths.
  loco.set_local_position({-l->size.x / 2, 0, 0});
  t->setLight(false);
  return entry;
}

// Holds the pointers the build steps share while the scene is put together. It is a local of
// build_Menu and is gone before the player presses anything, so the handlers below copy the
// component pointer they need, as in [m = menu], and none captures this. Keep to that in new
// handlers. The pointers start null and are filled by build() and by some of the page steps, so a
// step may use just what earlier steps have set.
struct Garage_build {
  eng::Scene& scene;
  const Garage_settings& gs;
  eng::GameObject* canvas = nullptr;
  eng::GameObject* logic = nullptr;
  Menu* menu = nullptr;
  Select_locomotive* lineup = nullptr;
  NewTrainTimer* timer = nullptr;
  Train_color* paint = nullptr;
  Upgrade_window* upgrade = nullptr;
  StoreBase* store = nullptr;
  Crew_Window* crew = nullptr;
  DailyBonus* daily = nullptr;
  Achivments_ui* achievements = nullptr;
  Settings* settings = nullptr;
  Review* review = nullptr;
  NoInternetWindow* gate = nullptr;
  Alert* alert = nullptr;

  // Puts a component on a child object of its own under "Garage", so logic must exist before the
  // first call. Most of the windows' logic is made this way, apart from the panels it controls:
  // hiding a panel then leaves the object with the component active.
  template <class T>
  T* component(const std::string& name) {
    return logic->world().create_object(name, logic)->add_component<T>();
  }

  // Fills text handles that belong to other components: the three currency lists of Menu and the
  // three booster texts of BustersBank. The tables hold the addresses of those members, so menu
  // must be set before this runs.
  void money_bar() {
    eng::GameObject* top = w::element(canvas, "MoneyBar", {1180, 110}, {-300, 470});
    struct Coin {
      const char* name;
      const char* icon;
      std::vector<eng::Handle<eng::Text>>* list;
    } coins[] = {{"Money_Silver", "sprites/icons/silver.svg", &menu->Soft},
                 {"Money_Gold", "sprites/icons/gold.svg", &menu->Hard},
                 {"Money_Blueprint", "sprites/icons/blueprint.svg", &menu->Blueprint}};
    // Cards are 330 wide and stand 350 apart, at x = -420, -70 and 280, which leaves gaps of 20. A
    // fourth currency would need a new start value and a wider bar.
    float x = -420;
    for (const Coin& c : coins) {
      w::card(top, c.name, {330, 92}, {x, 0}, {0.16f, 0.18f, 0.23f, 0.92f});
      w::image(top, std::string(c.name) + "_Icon", c.icon, {70, 70}, {x - 115, 0});
      // Soft, Hard and Blueprint are lists, so this adds a text to them and does not replace one
      // that is already registered.
      c.list->emplace_back(w::value(top, std::string(c.name) + "_Text", {220, 80}, {x + 30, 0}, 46, w::kLight));
      x += 350;
    }
    auto* bank = component<BustersBank>("BustersBank");
    eng::GameObject* boosters = w::element(canvas, "Boosters", {600, 80}, {-300, 378});
    struct B {
      const char* name;
      const char* icon;
      eng::Handle<eng::Text>* text;
    } bs[] = {{"Booster_Engine", "sprites/garage/booster_engine.svg", &bank->EngineBonus},
              {"Booster_Water", "sprites/garage/booster_water.svg", &bank->WaterBonus},
              {"Booster_Sand", "sprites/garage/booster_sand.svg", &bank->SandBonus}};
    // The same variable is used again for the boosters, so it has to be reset. The three pairs of
    // icon and number are centred on -200, 0 and 200 in their own holder.
    x = -200;
    for (const B& b : bs) {
      w::image(boosters, std::string(b.name) + "_Icon", b.icon, {64, 64}, {x - 40, 0});
      *b.text = w::value(boosters, std::string(b.name) + "_Text", {90, 64}, {x + 30, 0}, 40, w::kLight);
      x += 200;
    }
  }

  // The handlers copy menu, crew, achievements and settings, and the store badge is given store,
  // so all five components have to exist before this step. A pointer copied while still null would
  // stay null in its handler.
  void nav() {
    eng::GameObject* col = w::element(canvas, "Nav", {900, 200}, {-500, -440});
    struct Item {
      const char* name;
      const char* icon;
      const char* term;
      const char* fallback;
      std::function<void()> fn;
    } items[] = {
        {"Go_Garage", "sprites/garage/icon_garage.svg", "Garage_nav_garage", "Garage", [m = menu] { m->goGarage(); }},
        {"Go_Workshop", "sprites/garage/icon_workshop.svg", "Garage_nav_workshop", "Workshop", [m = menu] { m->goWorkshop(); }},
        {"Go_Paint", "sprites/garage/icon_paint.svg", "Garage_nav_paint", "Paint", [m = menu] { m->goPaintColor(); }},
        {"Go_Crew", "sprites/garage/icon_crew.svg", "Garage_nav_crew", "Crew", [c = crew] { c->OpenWindow(0); }},
        {"Go_Store", "sprites/garage/icon_store.svg", "Garage_nav_store", "Store", [m = menu] { m->goStore(); }},
        {"Go_Achievements", "sprites/garage/icon_achievements.svg", "Garage_nav_achievements", "Records",
         [a = achievements] { a->Open(); }},
    };
    // Six items 150 apart run from -375 to 375, centred on the column's origin. The captions are
    // 148 wide, just under the step, which is why fit() shrinks long translations down to 16
    // instead of letting neighbours touch.
    float x = -375;
    // The loop takes a non-const reference because each handler is moved out of the table into its
    // button. The table's handlers must not be used after the loop.
    for (Item& it : items) {
      eng::Button* b = w::icon_button(col, it.name, it.icon, {x, 20}, 124, std::move(it.fn));
      eng::Text* caption =
          w::label(&b->game_object(), "Caption", it.term, it.fallback, {148, 40}, {0, -82}, 26, w::kLight, eng::FontStyle::bold);
      fit(caption, 16, 26);
      x += 150;
    }
    // The two badge carriers are looked up by the names used in the table above, so renaming
    // "Go_Paint" or "Go_Store" there means renaming it here as well.
    eng::GameObject* paint_btn = col->find("Go_Paint");
    paint_btn->add_component<NotifyPainter>()->pulse = pulse();
    eng::GameObject* store_btn = col->find("Go_Store");
    auto* notify = store_btn->add_component<NotifyFree>();
    notify->Store = store;
    notify->pulse = pulse();
    notify->OpenTab = gs.badges.OpenTab;
    // The badge sits at {48, 48} on a button with a half width of 62, so it overlaps the upper
    // right corner. It starts hidden, and the handle goes to NotifyFree together with the store it
    // watches.
    notify->RoundNotify = &w::image(store_btn, "Badge", "sprites/garage/badge.svg", {46, 46}, {48, 48})->game_object();
    notify->RoundNotify->set_active(false);

    eng::GameObject* right = w::element(canvas, "TopRight", {460, 140}, {720, 462});
    // One press makes two calls: Menu is told first that settings are being entered, then the
    // settings window itself is opened.
    w::icon_button(right, "Go_Settings", "sprites/garage/icon_settings.svg", {150, 0}, 120, [m = menu, s = settings] {
      m->goSettings();
      s->OpenSettings();
    });
    w::button(canvas, "Go_Map", "Garage_go_map", "To the map", {730, -460}, {400, 130}, w::Art::green,
              [m = menu] { m->goMap(); }, 52);
  }

  // Copies the badge timings from the garage settings into a fresh value on each call, so the
  // paint badge and the store badge pulse alike but share no state.
  Badge_pulse pulse() const {
    Badge_pulse p;
    p.TimeBetweenNotify = gs.badges.TimeBetweenNotify;
    p.Scale = gs.badges.Scale;
    p.ScaleTime = gs.badges.ScaleTime;
    p.Count = gs.badges.Count;
    p.AllCount = gs.badges.AllCount;
    return p;
  }

  // Must run before timer_panel() and paint_page(), which both store the lineup pointer set here.
  // The hall, the rails and the row of models hang under the stage in world space, while the two
  // arrows and the lock are canvas elements drawn in screen layout.
  void lineup_row() {
    eng::GameObject* stage = scene.create_object("Stage");
    // From here down, children of the stage use canvas numbers. The rails' y of -290 becomes about
    // -3.72 m in the world, and the camera set up in build() maps that back to the height a canvas
    // element at -290 would have.
    stage->set_local_scale({1 / kUnitsPerMetre, 1 / kUnitsPerMetre, 1});
    // The backdrop gets order -20 and the rails -10, so the rails lie over the backdrop and both
    // stay behind sprites of order 0 and above.
    hall_sprite(stage, "Background", "sprites/garage/backdrop.svg", {1920, 1080}, {0, 0}, -20);
    hall_sprite(stage, "Rails", "sprites/garage/rails.svg", {1920, 90}, {0, -290}, -10);
    eng::GameObject* row = scene.create_object("Lineup", stage);
    // This is the line the wheels stand on. The rail sprite is 90 high around -290, so it spans
    // -335 to -245, and -267 falls inside its upper half. Moving the rails means moving the row by
    // the same amount.
    row->set_local_position({0, -267, 0});
    lineup = component<Select_locomotive>("Select_locomotive");
    lineup->parent = row;
    lineup->delta_X = {gs.lineup.delta_X, 0, 0};
    lineup->NotAvailableColor = gs.lineup.NotAvailableColor;
    // The line-up creates its models through this function, so the class itself needs no knowledge
    // of layouts or of the scale between metres and canvas units.
    lineup->makeModel = make_model;
    auto* cam = stage->add_component<Lineup_camera>();
    cam->row = row;
    // The camera component knows the row and the line-up knows the camera; below, the line-up and
    // the menu also get pointers to each other. Both directions have to be set for the pair to
    // work together.
    lineup->CineCamera = cam;
    lineup->menu = menu;
    menu->Select_Locomotive = lineup;
    w::icon_button(canvas, "Lineup_Left", "sprites/garage/icon_left.svg", {-500, -240}, 120, [l = lineup] { l->Left(); });
    w::icon_button(canvas, "Lineup_Right", "sprites/garage/icon_right.svg", {500, -240}, 120, [l = lineup] { l->Right(); });
    eng::Image* att = w::image(canvas, "Attention", "sprites/garage/lock.svg", {150, 150}, {0, 150});
    lineup->Attention = &att->game_object();
    // The lock starts hidden. Its handle is held by the line-up, whose code decides when it
    // appears.
    att->game_object().set_active(false);
  }

  // Creates the garage page and stores it in menu->Garage. crew_bars() later hangs its two bars on
  // that page, so this step has to come before it.
  void train_card() {
    eng::GameObject* page = w::element(canvas, "GaragePage", {1920, 1080}, {0, 0});
    menu->Garage = page;
    eng::GameObject* card = &w::card(page, "TrainCard", {560, 470}, {650, 160}, {0.16f, 0.18f, 0.23f, 0.9f})->game_object();
    menu->PerfomanceTrainPanel = card;
    menu->iconTrain = w::image(card, "TrainCard_Icon", "", {150, 110}, {-170, 170});
    menu->nameTrain = w::value(card, "TrainCard_Name", {330, 60}, {80, 190}, 44, w::kLight);
    menu->level_text = w::value(card, "TrainCard_Level", {330, 44}, {80, 140}, 32, w::kGold);
    eng::Image* x2 = w::image(card, "TrainCard_x2", "sprites/garage/x2.svg", {90, 60}, {230, 190});
    menu->x2Train = x2;
    x2->game_object().set_active(false);
    // This order is also the meaning of the index in menu->infos: 0 is engine, 1 fuel, and so on
    // to 5 for wheels. The workshop uses a different order, so the engine is infos[0] here but
    // upgrades[1] there. Code that fills the bars must go by this list.
    const Detail_type order[6] = {Detail_type::engine, Detail_type::fuel, Detail_type::water,
                                  Detail_type::sand, Detail_type::filter, Detail_type::wheels};
    for (size_t i = 0; i < 6; ++i) {
      // Rows step down by 56 from 70 to -210. With icons 46 high the last row ends at -233, just
      // inside the card's lower edge at -235, so a seventh row would need a taller card.
      const float y = 70 - float(i) * 56;
      w::image(card, fmt::format("TrainCard_{}_Icon", part_key(order[i])), part_icon(order[i]), {46, 46}, {-230, y});
      fit(w::label(card, fmt::format("TrainCard_{}_Name", part_key(order[i])), fmt::format("Garage_part_{}", part_key(order[i])),
                   part_key(order[i]), {170, 44}, {-105, y}, 28, w::kLight, eng::FontStyle::regular,
                   eng::TextAnchor::middle_left),
          16, 28);
      // The bar gets two colours, green and gold, while the repair and crew bars pass green twice.
      // Here the second part can therefore be told apart from the first.
      menu->infos[i] = w::slider_add(card, fmt::format("TrainCard_{}_Bar", part_key(order[i])), {250, 26}, {120, y},
                                     w::kGreen, w::kGold);
    }
  }

  // The page is registered with the menu and hidden at once, because the garage page is the one
  // shown when the scene opens. Its rows are built under it while it is inactive.
  void workshop_page() {
    eng::GameObject* page = w::element(canvas, "Workshop", {1920, 1080}, {0, 0});
    menu->workshop = page;
    page->set_active(false);
    eng::GameObject* list = &w::card(page, "UpgradeList", {620, 720}, {620, 20}, {0.16f, 0.18f, 0.23f, 0.92f})->game_object();
    // Collects the same six rows that also go into menu->upgrades, as a second view of them for
    // the free upgrade offers.
    auto* holder = component<UpgradeBtnFree>("UpgradeBtnFree");
    // Sets the order on screen and the index in menu->upgrades: fuel is 0, engine 1, filter 2,
    // water 3, sand 4 and wheels 5. It differs from the order on the train card, so never carry an
    // index from one page to the other; use item->type.
    const Detail_type rows[6] = {Detail_type::fuel, Detail_type::engine, Detail_type::filter,
                                 Detail_type::water, Detail_type::sand, Detail_type::wheels};
    for (size_t i = 0; i < 6; ++i) {
      const std::string key = part_key(rows[i]);
      // Rows are 96 high and 104 apart, from y = 280 down to -240, which leaves 8 between
      // neighbours inside a card that reaches from 360 to -360.
      const float y = 280 - float(i) * 104;
      // The button is created with no handler because the handler needs the item component, and
      // that component is added to the button's own object just below. The click is connected once
      // the item is filled in.
      eng::Button* b = w::button(list, "Upgrade_" + key, "", "", {0, y}, {580, 96}, w::Art::blue, nullptr);
      eng::GameObject* row = &b->game_object();
      auto* item = row->add_component<item_detail_upgrade>();
      item->type = rows[i];
      item->button = b;
      item->icon = w::image(row, "Icon", part_icon(rows[i]), {70, 70}, {-240, 0});
      item->Name = w::label(row, "Name", "Garage_part_" + key, key, {200, 50}, {-90, 14}, 32, w::kLight, eng::FontStyle::bold,
                            eng::TextAnchor::middle_left);
      // The text is looked up once, in the language in use while the scene is built, and kept as a
      // plain string. The fallback is an empty string, so a part without a description term gets
      // an empty description and not a visible key.
      item->Description = eng::localization().text_or("Garage_part_" + key + "_description", "");
      item->Level = w::value(row, "Level", {200, 40}, {-90, -24}, 28, w::kGold, eng::FontStyle::regular,
                             eng::TextAnchor::middle_left);
      w::image(row, "PriceIcon", "sprites/icons/silver.svg", {40, 40}, {120, 0});
      item->Price = w::value(row, "Price", {120, 50}, {200, 0}, 34, w::kLight);
      eng::Image* fr = w::image(row, "Free", "sprites/garage/free_tag.svg", {80, 40}, {52, -20});
      // Both the free tag and the check mark start hidden, so a row shows its plain price until
      // the item switches one of them on through these handles.
      item->Button_free = &fr->game_object();
      fr->game_object().set_active(false);
      eng::Image* off = w::image(row, "Off", "sprites/garage/check_done.svg", {60, 60}, {250, 0});
      item->Button_off = &off->game_object();
      off->game_object().set_active(false);
      // A press goes to the item first and not straight to the window. The item's onClick signal,
      // connected on the next line, carries the item and its free flag to openUpgrade(), so the
      // window learns both which part was chosen and on what terms.
      b->on_click.connect([item] { item->Click(); });
      item->onClick.connect([u = upgrade](item_detail_upgrade* d, bool free) { u->openUpgrade(d, free); });
      menu->upgrades[i] = item;
      holder->buttons.emplace_back(item);
    }
    w::button(page, "Workshop_Repair", "Garage_repair", "Repair", {310, -460}, {340, 120}, w::Art::orange,
              [m = menu] { m->OpenRepairWindow(); });
  }

  // The window has no component of its own: Menu holds the root, the health bar, the cost text and
  // both buttons, and its methods do the repairs. The root is what gets shown and hidden, while
  // the content is placed in win.panel.
  void repair_window() {
    w::Window win = w::window(canvas, "RepairPanel", {900, 560}, "Garage_repair_title", "Repairs", [m = menu] {
      m->CloseRepairWindow();
    });
    menu->RepairPanel = win.root;
    menu->AllHealthSlider = w::slider_add(win.panel, "Repair_Health", {700, 56}, {0, 120}, w::kGreen, w::kGreen, true);
    w::label(win.panel, "Repair_TotalCaption", "Garage_repair_total", "Full repair", {400, 60}, {-120, 20}, 38, w::kInk);
    w::image(win.panel, "Repair_TotalIcon", "sprites/icons/silver.svg", {56, 56}, {140, 20});
    menu->AllRepairCost_t = w::value(win.panel, "Repair_Total", {200, 60}, {250, 20}, 44, w::kInk);
    // Both buttons lead to a repair of everything, one paid in silver and one by a video. Menu
    // keeps both handles so it can change each button on its own.
    menu->MoneyRepair = w::button(win.panel, "Repair_Silver", "Garage_repair_silver", "Repair", {-200, -150}, {360, 110},
                                  w::Art::green, [m = menu] { m->RepairAllSilver(); });
    menu->AdsRepair = w::button(win.panel, "Repair_Ads", "Garage_repair_ads", "Free for a video", {200, -150}, {360, 110},
                                w::Art::orange, [m = menu] { m->RepairAllAds(); });
  }

  // Fills Upgrade_window with the elements it writes to. The component was made earlier in
  // build(), and the workshop rows already point to it, so this step can come after the page that
  // opens the window.
  void upgrade_window() {
    w::Window win = w::window(canvas, "UpgradeWindow", {1000, 720}, "Garage_upgrade_title", "Upgrade",
                              [u = upgrade] { u->closeUpgrade(); });
    upgrade->panel = win.root;
    upgrade->Icon = w::image(win.panel, "Upgrade_Icon", "", {150, 150}, {-330, 150});
    upgrade->title = w::value(win.panel, "Upgrade_Part", {500, 70}, {60, 200}, 48, w::kInk);
    upgrade->levels = w::value(win.panel, "Upgrade_Levels", {500, 50}, {60, 140}, 34, w::kMuted);
    // This is a display pattern with two marks for numbers, whereas the two strings after it are
    // localization terms. Translate those through the tables and keep the marks here spelled
    // exactly as they are.
    upgrade->levels_text = "#curLevel# / #MaxLevel#";
    upgrade->curLevel_text = "Garage_upgrade_current";
    upgrade->NextLevel_text = "Garage_upgrade_next";
    upgrade->curLevel = w::value(win.panel, "Upgrade_Current", {300, 50}, {-250, 40}, 32, w::kInk);
    upgrade->nextLevel = w::value(win.panel, "Upgrade_Next", {300, 50}, {-250, -40}, 32, w::kGreen);
    upgrade->curSlider = w::bar(win.panel, "Upgrade_CurrentBar", {480, 34}, {170, 40}, w::kMuted);
    upgrade->nextSlider = w::bar(win.panel, "Upgrade_NextBar", {480, 34}, {170, -40}, w::kGreen);
    // The index in Description_detail follows this order, which matches the train card and not the
    // workshop list. Look the part up by type before using an index from the rows.
    const Detail_type order[6] = {Detail_type::engine, Detail_type::fuel, Detail_type::water,
                                  Detail_type::sand, Detail_type::filter, Detail_type::wheels};
    for (size_t i = 0; i < 6; ++i) {
      const std::string key = part_key(order[i]);
      // All six descriptions are placed at {0, -130}, one over the other. They are handed over as
      // objects so that the window can keep just the one for the chosen part active; two active at
      // once would print over each other.
      eng::Text* d = w::label(win.panel, "Upgrade_About_" + key, "Garage_part_" + key + "_description", "", {860, 90},
                              {0, -130}, 28, w::kMuted);
      upgrade->Description_detail[i] = &d->game_object();
    }
    // The button is built without a caption because its face is made of two prices: the silver
    // amount on the left, kept as a handle to be updated, and the blueprint count on the right.
    eng::Button* pay = w::button(win.panel, "Upgrade_BuySilver", "", "", {-210, -260}, {380, 110}, w::Art::green,
                                 [u = upgrade] { u->BuySilver(false); });
    w::image(&pay->game_object(), "Silver", "sprites/icons/silver.svg", {50, 50}, {-130, 0});
    upgrade->silver_cost = w::value(&pay->game_object(), "Price", {160, 60}, {-30, 0}, 40, w::kLight);
    w::image(&pay->game_object(), "Blueprint", "sprites/icons/blueprint.svg", {50, 50}, {80, 0});
    // The blueprint price is a fixed text with no handle stored, so it does not follow any
    // setting. If an upgrade ever costs another number of blueprints, this text has to change too.
    w::value(&pay->game_object(), "One", {60, 60}, {140, 0}, 40, w::kLight)->text = "1";
    upgrade->BuySilver_btn = pay;
    upgrade->BuyADS_btn = w::button(win.panel, "Upgrade_BuyADS", "Garage_upgrade_free", "Free for a video", {210, -260},
                                    {380, 110}, w::Art::orange, [u = upgrade] { u->BuyADS(); });
    // The release of the pointer is reported to Menu in addition to the click, which calls
    // BuyADS(). The closure keeps a copy of the button's handle and resolves it with get() at the
    // moment of release.
    auto* hooks = upgrade->BuyADS_btn->game_object().add_component<eng::PointerHooks>();
    hooks->up = [m = menu, b = upgrade->BuyADS_btn](eng::PointerEventData&) { m->UpPointADSbuttonUpgrade(b.get()); };
  }

  // Needs lineup from lineup_row() and review from build(). Line-up, timer and menu are linked to
  // each other here, so none of them can rely on the timer before this step has run.
  void timer_panel() {
    // The timer lives on an object that stays active; its panel comes and goes.
    timer = component<NewTrainTimer>("NewTrainTimer_logic");
    eng::GameObject* p = &w::card(canvas, "NewTrainTimer", {620, 250}, {0, 330}, {0.16f, 0.18f, 0.23f, 0.92f})->game_object();
    timer->panel = p;
    timer->minutesToOpen = gs.timer.minutesToOpen;
    timer->goldCountTimer = gs.timer.goldCountTimer;
    w::label(p, "Timer_Caption", "Garage_timer_caption", "Next locomotive in", {560, 50}, {0, 85}, 32, w::kLight);
    timer->time_text = w::value(p, "Timer_Text", {300, 70}, {0, 30}, 56, w::kGold);
    timer->GoldButton = w::button(p, "Timer_Gold", "", "", {-150, -65}, {270, 90}, w::Art::green,
                                  [t = timer] { t->goldOpenTrain(); });
    w::image(&timer->GoldButton->game_object(), "Gold", "sprites/icons/gold.svg", {50, 50}, {-60, 0});
    // The label and timer->goldCountTimer are filled from the same setting, so the price on the
    // button agrees with the number the timer works with. The label is written once and does not
    // follow later changes to the timer's field.
    w::value(&timer->GoldButton->game_object(), "Price", {120, 60}, {30, 0}, 40, w::kLight)->text =
        std::to_string(gs.timer.goldCountTimer);
    timer->ADSButton = w::button(p, "Timer_Ads", "Garage_timer_ads", "Video", {150, -65}, {270, 90}, w::Art::orange,
                                 [t = timer] { t->ADSOpenTrain(); });
    auto* hooks = timer->ADSButton->game_object().add_component<eng::PointerHooks>();
    // Works like the hook on the upgrade window's video button, but reports to the handler for a
    // new train.
    hooks->up = [m = menu, b = timer->ADSButton](eng::PointerEventData&) { m->UpPointADSbuttonNewTrain(b.get()); };
    timer->Select_Locomotive = lineup;
    lineup->newTrainTimer = timer;
    menu->newTrainTimer = timer;
    // A locomotive opened by the timer is passed on to the rating window's logic. The store makes
    // the same connection with its own signal, so both ways of getting a train are covered.
    timer->onTrainOpen.connect([r = review](int id) { r->ReviewTrain(id); });
    // Hides the card alone. The timer component sits on its own active object and can bring the
    // card back when a countdown is due.
    p->set_active(false);
  }

  // Builds two layers in one box, the mode choice and the colour editor, plus a separate dialog
  // for going back to factory colours. Needs lineup, which gets a pointer to the new Train_color
  // just as Train_color gets one to it.
  void paint_page() {
    eng::GameObject* page = w::element(canvas, "PaintPage", {1920, 1080}, {0, 0});
    menu->paintColor = page;
    paint = component<Train_color>("Train_color");
    menu->train_Color = paint;
    lineup->train_Color = paint;
    paint->select_Locomotive = lineup;
    paint->generalPanel = page;
    eng::GameObject* box = &w::card(page, "PaintBox", {600, 560}, {640, 60}, {0.16f, 0.18f, 0.23f, 0.92f})->game_object();
    // The three titles share one position, so a single one should be active at a time: the
    // question for the mode choice, and one each for body and smoke in the editor.
    paint->Title = w::obj(w::label(box, "Paint_Title", "Garage_paint_title", "What to paint?", {540, 60}, {0, 220}, 40, w::kLight,
                            eng::FontStyle::bold));
    paint->TitleTrain = w::obj(w::label(box, "Paint_TitleBody", "Garage_paint_body_title", "Body colour", {540, 60}, {0, 220}, 40,
                                 w::kLight, eng::FontStyle::bold));
    paint->TitleSmoke = w::obj(w::label(box, "Paint_TitleSmoke", "Garage_paint_smoke_title", "Smoke colour", {540, 60}, {0, 220},
                                 40, w::kLight, eng::FontStyle::bold));
    eng::GameObject* modes = w::element(box, "Paint_Modes", {560, 400}, {0, -20});
    paint->ModeButtons = modes;
    w::button(modes, "Paint_Body", "Garage_paint_body", "Body", {0, 80}, {420, 110}, w::Art::blue,
              [p = paint] { p->windowTrainPaint(true); });
    w::button(modes, "Paint_Smoke", "Garage_paint_smoke", "Smoke", {0, -50}, {420, 110}, w::Art::blue,
              [p = paint] { p->windowSmokePaint(true); });
    w::button(modes, "Paint_Reset", "Garage_paint_reset", "Factory colours", {0, -170}, {420, 90}, w::Art::grey,
              [p = paint] { p->OpenDialog(); }, 32);
    eng::GameObject* editor = w::element(box, "Paint_Editor", {560, 440}, {0, -30});
    paint->Editor = editor;
    const char* names[3] = {"Paint_R", "Paint_G", "Paint_B"};
    const eng::Color fills[3] = {{0.86f, 0.25f, 0.2f, 1}, {0.3f, 0.72f, 0.33f, 1}, {0.22f, 0.45f, 0.86f, 1}};
    eng::Slider* sl[3];
    // The red, green and blue bars sit at y = 140, 60 and -20. The index ties name, fill colour
    // and position together, and the connections and handles below rely on the same order, so
    // sl[0] has to stay red.
    for (int i = 0; i < 3; ++i) sl[i] = w::bar(editor, names[i], {460, 40}, {0, 140 - i * 80.0f}, fills[i], true);
    sl[0]->on_value_changed.connect([p = paint](float v) { p->onRed(v); });
    sl[1]->on_value_changed.connect([p = paint](float v) { p->onGreen(v); });
    sl[2]->on_value_changed.connect([p = paint](float v) { p->onBlue(v); });
    paint->R_slider = sl[0];
    paint->G_slider = sl[1];
    paint->B_slider = sl[2];
    // This button carries the gold price in CostPainting and is what keeps the chosen colour.
    // Leaving by the back button goes through cancelColorTrain() instead.
    paint->PayColorBtn = w::button(editor, "Paint_Pay", "", "", {-120, -130}, {270, 100}, w::Art::green,
                                   [p = paint] { p->saveColorTrain(); });
    w::image(&paint->PayColorBtn->game_object(), "Gold", "sprites/icons/gold.svg", {50, 50}, {-60, 0});
    paint->CostPainting = w::value(&paint->PayColorBtn->game_object(), "Price", {120, 60}, {30, 0}, 40, w::kLight);
    // The change is cancelled first, then the editor is closed. Body and smoke share this one
    // editor, so isTrainColor tells which of the two was open, and the call with false is the
    // counterpart of the call with true made by the mode button.
    w::button(editor, "Paint_Back", "Garage_back", "Back", {150, -130}, {220, 100}, w::Art::grey, [p = paint] {
      p->cancelColorTrain();
      if (p->isTrainColor) p->windowTrainPaint(false);
      else p->windowSmokePaint(false);
    });
    // The editor overlaps the mode buttons, so it starts hidden and the page first shows the
    // choice between body and smoke.
    editor->set_active(false);
    // The window is given no close handler, so the answer comes from the two buttons: "Yes" calls
    // RevertColorTrain(true), and "No" merely hides the root and leaves the colours alone.
    w::Window dialog = w::window(canvas, "PaintDialog", {800, 420}, "Garage_paint_reset_title", "Factory colours?", nullptr);
    paint->Dialog = dialog.root;
    w::label(dialog.panel, "PaintDialog_Text", "Garage_paint_reset_text", "Bring back the colours it left the works in? It costs nothing.",
             {700, 120}, {0, 40}, 32, w::kInk);
    w::button(dialog.panel, "PaintDialog_Yes", "Garage_yes", "Yes", {-160, -120}, {260, 100}, w::Art::green,
              [p = paint] { p->RevertColorTrain(true); });
    w::button(dialog.panel, "PaintDialog_No", "Garage_no", "No", {160, -120}, {260, 100}, w::Art::grey,
              [d = dialog.root] { d->set_active(false); });
    page->set_active(false);
  }

  // Builds the shop from data: tabs and tiles come from the garage settings, and each tile's kind
  // string decides its button, its action and its extra components. The offer cards outside the
  // window are made here as well, since they lead into the store. Needs store, review and menu.
  void store_window() {
    w::Window win = w::window(canvas, "Store", {1500, 900}, "Garage_store_title", "Store", [s = store] { s->Close(); });
    store->window = win.root;
    eng::GameObject* tabs = w::element(win.panel, "Store_Tabs", {1400, 100}, {0, 320});
    // The tab strip is shared out evenly. Four tabs are 350 wide each, centred at -525, -175, 175
    // and 525, with buttons 330 wide. The max keeps the divisor at 1 or more when the settings
    // list no tabs.
    const float tab_w = 1400.0f / float(std::max<size_t>(1, gs.tabs.size()));
    std::vector<CheckOwned*> gates;
    for (size_t t = 0; t < gs.tabs.size(); ++t) {
      StoreBase::tab tab;
      tab.name = gs.tabs[t].name;
      const float x = -700 + tab_w * (float(t) + 0.5f);
      // A copy made for the handler, captured by value. It equals the tab's position in
      // store->tabs because each pass of the loop appends exactly one tab, so skipping a tab in
      // this loop would make setPanel() open the wrong one.
      const int index = int(t);
      eng::Button* normal = w::button(tabs, fmt::format("Store_Tab_{}", t), gs.tabs[t].name, gs.tabs[t].name, {x, 0},
                                      {tab_w - 20, 90}, w::Art::grey, [s = store, index] { s->setPanel(index); }, 34);
      // Two buttons lie on the same spot, one for each look of the tab. The selected one has no
      // action because its panel is already open, and the store gets both objects so it can swap
      // them.
      eng::Button* sel = w::button(tabs, fmt::format("Store_Tab_{}_Selected", t), gs.tabs[t].name, gs.tabs[t].name, {x, 0},
                                   {tab_w - 20, 90}, w::Art::orange, nullptr, 34);
      tab.NormalButton = &normal->game_object();
      tab.SelectedButton = &sel->game_object();
      eng::GameObject* panel = w::element(win.panel, fmt::format("Store_Panel_{}", t), {1400, 600}, {0, -60});
      tab.Panel = panel;
      const size_t n = gs.tabs[t].tiles.size();
      for (size_t i = 0; i < n; ++i) {
        const Garage_tile& tile = gs.tabs[t].tiles[i];
        // Columns are 270 apart and centred by the length of the first row. Three tiles stand at
        // -270, 0 and 270. With seven tiles the first row runs from -540 to 540, and the two left
        // over start again at -540, so the second row is aligned left.
        const float tx = (float(i % 5) - (float(std::min<size_t>(n, 5)) - 1) / 2) * 270;
        // Up to five tiles stand in one row at the middle; more are split into rows at 140 and
        // -160. The grid has places for ten tiles per tab, because there is no third row.
        const float ty = n > 5 ? (i < 5 ? 140.0f : -160.0f) : 0.0f;
        eng::GameObject* o = &w::card(panel, fmt::format("Store_Tile_{}_{}", t, i), {250, 290}, {tx, ty})->game_object();
        w::image(o, "Icon", tile.icon.path, {140, 140}, {0, 20});
        fit(w::label(o, "Title", tile.title, tile.title, {230, 50}, {0, 112}, 26, w::kInk, eng::FontStyle::bold), 16, 26);
        // Searching backwards from position 0 can match just at the start, so this tests for the
        // prefix "gold_". For such a tile the amount is the price on the button: "gold_sand_bonus"
        // with amount 5 shows 5 on green and calls PayOnGoldSandBonus(5). Other kinds show "Watch"
        // on orange, including "gudok".
        const bool gold = tile.kind.rfind("gold_", 0) == 0;
        eng::Button* b = w::button(o, fmt::format("Store_Buy_{}_{}", t, i), gold ? "" : "Garage_store_watch",
                                   gold ? std::to_string(tile.amount) : "Watch", {0, -95}, {210, 80},
                                   gold ? w::Art::green : w::Art::orange, tile_action(tile), 32);
        if (gold) w::image(&b->game_object(), "Gold", "sprites/icons/gold.svg", {44, 44}, {-70, 0});
        // For these two kinds the amount is not a quantity but the id of the train or crew item.
        // The gate gets that id and the buy button, so it can react to the item being owned
        // already.
        if (tile.kind == "ads_train" || tile.kind == "ads_crew") {
          auto* gate = o->add_component<CheckOwned>();
          gate->kind = tile.kind == "ads_train" ? CheckOwned::Kind::train : CheckOwned::Kind::crew;
          gate->id = tile.amount;
          gate->button = b;
          gates.push_back(gate);
        }
        if (tile.kind == "gudok") {
          auto* g = o->add_component<Gudok_check>();
          g->button = b;
          g->invert = true;
          g->onlyDataCheck = true;
        }
        tab.items.emplace_back(o);
      }
      // The tab is moved into the store once it is complete; don't touch it afterwards in this
      // loop.
      store->tabs.push_back(std::move(tab));
    }
    // The gates are turned into handles because the callback outlives this function. Each handle
    // is tested before use, so a tile that has been destroyed in the meantime is skipped.
    std::vector<eng::Handle<CheckOwned>> handles(gates.begin(), gates.end());
    store->redrawTiles = [handles] {
      for (auto& g : handles)
        if (g) g->redraw();
    };
    // The store sends the id as text, while ReviewTrain() gets a number from the timer's signal,
    // hence the conversion. Text without a leading number turns into 0.
    store->onTrainOpen.connect([r = review](const std::string& id) { r->ReviewTrain(std::atoi(id.c_str())); });

    // The offer card of a locomotive not owned yet, and the blueprint offer.
    eng::GameObject* offers_holder = w::element(canvas, "Offers", {10, 10}, {0, 0});
    auto* offers = offers_holder->add_component<Offers>();
    offers->ifGudokOpen = gs.ifGudokOpen;
    // A separate place on the canvas for offers that are being shown. The cards themselves are
    // created under the holder, not here.
    offers->LayoutGroup = w::element(canvas, "Offers_Shown", {420, 180}, {-600, 300});
    for (const Garage_offer& o : gs.offers) {
      eng::GameObject* cardo = &w::card(offers_holder, "Offer_" + o.name, {420, 180}, {0, 0}, w::kPaper)->game_object();
      w::label(cardo, "Text", "Garage_offer_text", "A new locomotive waits in the store!", {380, 90}, {0, 30}, 28, w::kInk);
      w::button(cardo, "Offer_" + o.name + "_Open", "Garage_offer_open", "Look", {0, -50}, {220, 70}, w::Art::orange,
                [m = menu] { m->goStore(); }, 30);
      // An offer card starts at scale zero, which makes it invisible without switching it off.
      // Whoever shows it has to bring the scale back up.
      cardo->set_local_scale({0, 0, 0});
      offers->offers_list.push_back({o.name, cardo, o.id_Train, o.percent_show});
    }
    eng::GameObject* bp = &w::card(canvas, "Offer_Blueprint", {420, 180}, {-600, 110}, w::kPaper)->game_object();
    auto* offer_bp = bp->add_component<Offer_blueprint>();
    // The component sits on the very card it controls. The card starts inactive, and Offers is
    // given the component below so that something active can refer to it.
    offer_bp->offer_object = bp;
    offer_bp->CountRace = gs.CountRace;
    offer_bp->CountBlueprint = gs.CountBlueprint;
    w::label(bp, "Text", "Garage_offer_blueprint", "Blueprints for a video", {380, 80}, {0, 35}, 28, w::kInk);
    w::button(bp, "Offer_Blueprint_Take", "Garage_store_watch", "Watch", {0, -45}, {220, 70}, w::Art::orange,
              [b = offer_bp] { b->getBlueprint(); }, 30);
    bp->set_active(false);
    offers->blueprint = offer_bp;
  }

  // Turns a tile's kind into its store call. The handler keeps the store pointer and the amount by
  // value. A kind that isn't listed gets a handler that does nothing, so a misspelt kind in the
  // settings shows up as a dead button and not as a crash. A new kind needs a line here; with the
  // prefix "gold_" it gets its price label without further work.
  std::function<void()> tile_action(const Garage_tile& t) {
    StoreBase* s = store;
    const int n = t.amount;
    const std::string& k = t.kind;
    if (k == "ads_silver") return [s, n] { s->onAdsSilver(n); };
    if (k == "ads_gold") return [s, n] { s->onAdsGold(n); };
    if (k == "ads_blueprint") return [s, n] { s->onAdsBlueprint(n); };
    if (k == "ads_engine_bonus") return [s, n] { s->onAdsEngineBonus(n); };
    if (k == "ads_water_bonus") return [s, n] { s->onAdsWaterBonus(n); };
    if (k == "ads_sand_bonus") return [s, n] { s->onAdsSandBonus(n); };
    if (k == "ads_crew") return [s, n] { s->onAdsCrew(n); };
    if (k == "ads_train") return [s, n] { s->onAdsTrain(n); };
    if (k == "gudok") return [s] { s->OpenGudok(); };
    if (k == "gold_engine_bonus") return [s, n] { s->PayOnGoldEngineBonus(n); };
    if (k == "gold_water_bonus") return [s, n] { s->PayOnGoldWaterBonus(n); };
    if (k == "gold_sand_bonus") return [s, n] { s->PayOnGoldSandBonus(n); };
    return [] {};
  }

  // One window serves both roles. OpenWindow(0) means the driver and OpenWindow(1) the mechanic,
  // the same numbers that the navigation button and the crew bars pass. Elements for both roles
  // are built here and share their places.
  void crew_window() {
    w::Window win = w::window(canvas, "CrewWindow", {1400, 880}, "Garage_crew_title", "Crew", [c = crew] { c->closeWindow(); });
    crew->window = win.root;
    crew->GoldLerningCost = gs.crew.GoldLerningCost;
    crew->GoldLerningPercent = gs.crew.GoldLerningPercent;
    crew->SilverLerningCost = gs.crew.SilverLerningCost;
    crew->SilverLerningPercent = gs.crew.SilverLerningPercent;
    crew->AdsLerningPercent = gs.crew.AdsLerningPercent;
    eng::GameObject* p = win.panel;
    w::button(p, "Crew_Driver", "Garage_crew_driver", "Driver", {-480, 300}, {300, 90}, w::Art::blue,
              [c = crew] { c->OpenWindow(0); }, 34);
    w::button(p, "Crew_Mechanic", "Garage_crew_mechanic", "Mechanic", {-160, 300}, {300, 90}, w::Art::blue,
              [c = crew] { c->OpenWindow(1); }, 34);
    // The two role titles stand at the same position and are kept as objects, so one of them has
    // to be hidden whenever the other is shown.
    crew->TypeDriver = w::obj(w::label(p, "Crew_TypeDriver", "Garage_crew_driver", "Driver", {400, 60}, {-450, 200}, 40, w::kInk,
                                eng::FontStyle::bold));
    crew->TypeMechanic = w::obj(w::label(p, "Crew_TypeMechanic", "Garage_crew_mechanic", "Mechanic", {400, 60}, {-450, 200}, 40,
                                  w::kInk, eng::FontStyle::bold));
    w::card(p, "Crew_AvatarFrame", {300, 300}, {-450, 20}, {0.86f, 0.84f, 0.78f, 1});
    crew->Avatar = w::image(p, "Crew_Avatar", "", {260, 260}, {-450, 20});
    w::icon_button(p, "Crew_PrevSkin", "sprites/garage/icon_left.svg", {-640, 20}, 80, [c = crew] { c->prewSkin(); });
    w::icon_button(p, "Crew_NextSkin", "sprites/garage/icon_right.svg", {-260, 20}, 80, [c = crew] { c->nextSkin(); });
    crew->Skill_level = w::slider_add(p, "Crew_Progress", {380, 44}, {-450, -170}, w::kGreen, w::kGreen, true);
    // Four slots of 150 stand 160 apart, at x = -555, -395, -235 and -75. The slot number is
    // captured by value and equals the item's position in ClothesList, so the list must be filled
    // in this order.
    for (int i = 0; i < 4; ++i) {
      eng::GameObject* slot = &w::card(p, fmt::format("Crew_Clothes_{}", i), {150, 190}, {-555 + i * 160.0f, -310},
                                       eng::Color::white())->game_object();
      auto* item = slot->add_component<CrewClotheItem>();
      item->Panel = slot->get_component<eng::Image>();
      item->Icon = w::image(slot, "Icon", "", {110, 110}, {0, 25});
      eng::Image* cur = w::image(slot, "Cursor", "sprites/garage/check_done.svg", {44, 44}, {52, 72});
      item->Cursor = cur;
      // The slot as a whole is a button that selects the clothes, and the smaller buy button lies
      // inside it with an action of its own. That is why the selecting button is added to the card
      // by hand.
      auto* select = slot->add_component<eng::Button>();
      select->on_click.connect([c = crew, i] { c->SelectClothe(i); });
      eng::Button* buy = w::button(slot, fmt::format("Crew_Buy_{}", i), "", "", {0, -60}, {130, 56}, w::Art::green,
                                   [c = crew, i] { c->BuyClothe(i); });
      w::image(&buy->game_object(), "Gold", "sprites/icons/gold.svg", {32, 32}, {-36, 0});
      item->Cost = w::value(&buy->game_object(), "Cost", {70, 50}, {18, 0}, 28, w::kLight);
      item->button = buy;
      crew->ClothesList.emplace_back(item);
    }
    eng::GameObject* perks = w::element(p, "Crew_Perks", {700, 460}, {300, 120});
    // Separate row counters for driver and mechanic, so each role's perks start at the top. Perks
    // listed as driver, mechanic, driver get y = 190, 190 and 98. Rows of different roles
    // therefore overlap, and the window should show the perks of one role at a time.
    size_t row_index[2] = {0, 0};
    // Without an installed content pack the perk list stays empty and the rest of the window is
    // still built.
    if (const ContentPack* pack = ContentPack::installed())
      for (const auto& perk : pack->Perks.perks) {
        size_t& k = row_index[perk.Crew_Type == Crew_type::Driver ? 0 : 1];
        // Rows are 84 high and 92 apart. The fifth ends at -220 inside an area that reaches down
        // to -230, so five perks per role fit.
        const float y = 190 - float(k) * 92;
        ++k;
        eng::GameObject* r = &w::card(perks, fmt::format("Crew_Perk_{}", int(perk.Type)), {680, 84}, {0, y}, eng::Color::white())
                                  ->game_object();
        auto* row = r->add_component<PerkItemList>();
        row->Panel = r->get_component<eng::Image>();
        row->Icon = w::image(r, "Icon", "", {64, 64}, {-300, 0});
        row->Type = perk.Type;
        row->Type_crewer = perk.Crew_Type;
        // The term and the object's name are built from the perk's numeric type, with the pack's
        // own name as the fallback text. Renumbering the types would attach translations to the
        // wrong perks.
        row->Description = w::label(r, "Description", fmt::format("Garage_perk_{}", int(perk.Type)), perk.PerkName, {460, 76},
                                    {0, 0}, 28, w::kInk, eng::FontStyle::regular, eng::TextAnchor::middle_left);
        row->Percent = w::value(r, "Percent", {120, 60}, {260, 0}, 32, w::kRust);
        row->LockText = &w::label(r, "Lock", "Garage_perk_locked", "Locked", {300, 60}, {-40, 0}, 28, w::kMuted)->game_object();
        crew->PerksList.emplace_back(row);
      }
    // Each row holds the addresses of the handles in Crew_Window that the loop below fills, so one
    // loop can build all three buttons. The cost address is null for the training by video, which
    // has no price, and the loop checks for that.
    struct Training {
      const char* name;
      float y;
      w::Art art;
      const char* icon;
      eng::Handle<eng::Text>* cost;
      eng::Handle<eng::Text>* percent;
      eng::Handle<eng::Button>* button;
      std::function<void()> fn;
    } trainings[] = {
        {"Crew_GoldTraining", -210, w::Art::green, "sprites/icons/gold.svg", &crew->GoldLerningCostText,
         &crew->GoldLerningPercentText, &crew->GoldLerningButton, [c = crew] { c->GoldLerning(); }},
        {"Crew_SilverTraining", -210, w::Art::blue, "sprites/icons/silver.svg", &crew->SilverLerningCostText,
         &crew->SilverLerningPercentText, &crew->SilverLerningButton, [c = crew] { c->SilverLerning(); }},
        {"Crew_AdsTraining", -210, w::Art::orange, "sprites/garage/icon_video.svg", nullptr, &crew->AdsLerningPercentText,
         &crew->AdsLerningButton, [c = crew] { c->AdsLerning(); }},
    };
    // The buttons are 220 wide and 235 apart, at x = 70, 305 and 540. The y in the table is
    // lowered by 60 in the loop, so -210 puts their centres at -270.
    float x = 70;
    w::label(p, "Crew_TrainingCaption", "Garage_crew_training", "Training", {600, 50}, {300, -130}, 34, w::kInk,
             eng::FontStyle::bold);
    for (Training& t : trainings) {
      eng::Button* b = w::button(p, t.name, "", "", {x, t.y - 60}, {220, 120}, t.art, std::move(t.fn));
      w::image(&b->game_object(), "Icon", t.icon, {44, 44}, {-60, 22});
      if (t.cost) *t.cost = w::value(&b->game_object(), "Cost", {110, 50}, {25, 22}, 32, w::kLight);
      *t.percent = w::value(&b->game_object(), "Percent", {200, 44}, {0, -30}, 30, w::kLight);
      *t.button = b;
      x += 235;
    }
  }

  // Builds one tile per day of the settings' calendar and gives the daily component the tiles in
  // order. Object names count from 1 ("Daily_Day_1"), while positions in Bonuses count from 0.
  void daily_window() {
    w::Window win = w::window(canvas, "DailyBonus", {1500, 700}, "Garage_daily_title", "Daily bonus",
                              [d = daily] { d->CloseDailyBonusPanel(); });
    daily->panel = win.root;
    const size_t n = gs.calendar.size();
    for (size_t i = 0; i < n; ++i) {
      const Garage_day& day = gs.calendar[i];
      // Centres the tiles around 0 with 200 between them. Seven days run from -600 to 600, and
      // with a width of 185 they end at about 692, inside the window's half width of 750. More
      // days need narrower tiles or a wider window.
      const float x = (float(i) - float(n - 1) / 2) * 200;
      eng::GameObject* tile = &w::card(win.panel, fmt::format("Daily_Day_{}", i + 1), {185, 300}, {x, 40},
                                       {0.93f, 0.9f, 0.82f, 1})->game_object();
      auto* b = tile->add_component<DailyBonusButton>();
      b->Gold = day.Gold;
      b->Silver = day.Silver;
      b->blueprint = day.blueprint;
      b->SandBonus = day.SandBonus;
      b->WaterBonus = day.WaterBonus;
      b->EngineBonus = day.EngineBonus;
      eng::Text* caption = w::label(tile, "Day", "Garage_daily_day", "Day #", {170, 44}, {0, 115}, 30, w::kInk, eng::FontStyle::bold);
      // The translation keeps a "#" where the day number goes, so each language can put it where
      // it belongs: "Day #" becomes "Day 3" for i = 2. Only the first "#" is replaced, and a
      // translation without one is shown unchanged.
      caption->game_object().get_component<eng::LocalizedText>()->compose = [i](const std::string& s) {
        std::string out = s;
        if (size_t at = out.find('#'); at != std::string::npos) out.replace(at, 1, std::to_string(i + 1));
        return out;
      };
      // The label already set its text when it was created, before the hook existed. Without this
      // refresh the tile would go on showing the bare "#".
      caption->game_object().get_component<eng::LocalizedText>()->refresh();
      w::image(tile, "Icon", day.icon.path, {120, 120}, {0, 20});
      eng::Text* amount = w::value(tile, "Amount", {170, 44}, {0, -70}, 30, w::kInk);
      amount->text = amount_text(day);
      fit(amount, 14, 30);
      eng::Image* current = w::image(tile, "Current", "sprites/garage/day_current.svg", {185, 300}, {0, 0});
      // The frame has to cover the whole tile, so it is stretched to 185 × 300 instead of keeping
      // the picture's proportions.
      current->preserve_aspect = false;
      current->game_object().set_active(false);
      eng::Image* prev = w::image(tile, "Taken", "sprites/garage/check_done.svg", {80, 80}, {55, -115});
      prev->game_object().set_active(false);
      // The frame for the current day and the check mark for a taken one are handed over as lists,
      // each with one object here. Both start hidden until the bonus logic knows which day it is.
      b->CurrentDayObjs.emplace_back(&current->game_object());
      b->PrevDayObjs.emplace_back(&prev->game_object());
      daily->Bonuses.emplace_back(b);
    }
    daily->GiveButton = w::button(win.panel, "Daily_Give", "Garage_daily_give", "Take it", {0, -250}, {400, 110},
                                  w::Art::green, [d = daily] { d->Give(); });
  }

  // Writes a day's reward in short form and leaves out what is zero. Gold 5, silver 200, one sand
  // and one water booster give "5 G 200 S +2": the boosters are added up without telling their
  // kinds apart. A day with nothing gives an empty string.
  static std::string amount_text(const Garage_day& d) {
    std::vector<std::string> parts;
    if (d.Gold) parts.push_back(fmt::format("{} G", d.Gold));
    if (d.Silver) parts.push_back(fmt::format("{} S", d.Silver));
    if (d.blueprint) parts.push_back(fmt::format("{} B", d.blueprint));
    int boosters = d.SandBonus + d.WaterBonus + d.EngineBonus;
    if (boosters) parts.push_back(fmt::format("+{}", boosters));
    std::string out;
    // The space is added before a part and just when something is already there, so the text has
    // no space at either end.
    for (const auto& p : parts) out += (out.empty() ? "" : " ") + p;
    return out;
  }

  // The three tabs share one list: each button calls a different Draw method, and the rows are
  // made on demand by rowTemplate. No row is built here.
  void achievements_window() {
    w::Window win = w::window(canvas, "Achievements", {1300, 900}, "Garage_achievements_title", "Records",
                              [a = achievements] { a->Close(); });
    achievements->window = win.root;
    achievements->button_normal = "sprites/garage/button_grey.svg";
    achievements->Left_button_selected = achievements->middle_button_selected = achievements->right_button_selected =
        "sprites/garage/button_orange.svg";
    achievements->fallbackBroken = "sprites/garage/building_broken.svg";
    achievements->fallbackNormal = "sprites/garage/building_normal.svg";
    achievements->fallbackEmployer = "sprites/garage/icon_employer.svg";
    // As with the crew trainings, the table holds the addresses of handles in the component, so
    // the loop can store each button's image and label. The component needs them to recolour the
    // tab that is selected.
    struct Tab {
      const char* name;
      const char* term;
      const char* fallback;
      float x;
      eng::Handle<eng::Image>* image;
      eng::Handle<eng::Text>* text;
      std::function<void()> fn;
    } tabs[] = {
        {"Achievements_Regions", "Garage_achievements_regions", "Regions", -400, &achievements->Left_button_image,
         &achievements->LeftButtonText, [a = achievements] { a->DrawRegionItems(); }},
        {"Achievements_Stations", "Garage_achievements_stations", "Stations", 0, &achievements->Middle_button_image,
         &achievements->MiddleButtonText, [a = achievements] { a->DrawStantionItems(); }},
        {"Achievements_Employers", "Garage_achievements_employers", "Employers", 400, &achievements->Right_button_image,
         &achievements->RightButtonText, [a = achievements] { a->DrawEmplayerItems(); }},
    };
    for (Tab& t : tabs) {
      // The caption is found as the child named "Label", which the button helper has to provide
      // under that name.
      eng::Button* b = w::button(win.panel, t.name, t.term, t.fallback, {t.x, 330}, {380, 90}, w::Art::grey, std::move(t.fn), 34);
      *t.image = b->game_object().get_component<eng::Image>();
      *t.text = b->game_object().find("Label")->get_component<eng::Text>();
    }
    eng::GameObject* view = w::element(win.panel, "Achievements_View", {1200, 680}, {0, -90});
    // The mask cuts off rows that scroll out of the 1200 × 680 view. The image added next is fully
    // transparent: it gives the view a graphic over its whole area without drawing anything
    // visible.
    view->add_component<eng::RectMask>();
    view->add_component<eng::Image>()->color = eng::Color::clear();
    eng::GameObject* content = &make_list_column(view, "Achievements_List", {1180, 680}, 10)->game_object();
    auto* scroll = view->add_component<eng::ScrollRect>();
    scroll->content = content->get_component<eng::RectTransform>();
    scroll->horizontal = false;
    achievements->Container = content;
    // Makes one empty row under the given parent and returns its component for the caller to fill
    // in. It captures nothing, so it can be called long after this builder is gone.
    achievements->rowTemplate = [](eng::GameObject* parent) {
      eng::GameObject* r = &w::card(parent, "Row", {1160, 96}, {0, 0}, eng::Color::white())->game_object();
      // The column places its children by their layout elements, so the height has to be stated
      // here too. Keep it equal to the 96 in the card's size, or rows will overlap or drift apart.
      r->add_component<eng::LayoutElement>()->preferred_height = 96;
      auto* item = r->add_component<item_achivments>();
      item->icon = w::image(r, "Icon", "", {76, 76}, {-520, 0});
      item->Name = w::value(r, "Name", {420, 60}, {-230, 0}, 32, w::kInk, eng::FontStyle::bold, eng::TextAnchor::middle_left);
      item->progress_slider = w::bar(r, "Bar", {380, 34}, {200, 0}, w::kGreen);
      item->progress_percent = w::value(r, "Percent", {150, 60}, {480, 0}, 34, w::kInk);
      return item;
    };
  }

  // The controls call the settings component directly, apart from the two legal links, which go to
  // Menu because it holds those addresses. Needs settings and menu.
  void settings_window() {
    w::Window win = w::window(canvas, "Settings", {1500, 940}, "Garage_settings_title", "Settings",
                              [s = settings] { s->CloseSettings(); });
    settings->panel = win.root;
    settings->CallBackURL = gs.links.CallBackURL;
    settings->VkURL = gs.links.VkURL;
    settings->DiscordURl = gs.links.DiscordURl;
    eng::GameObject* p = win.panel;
    w::label(p, "Settings_MusicCaption", "Garage_settings_music", "Music", {260, 50}, {-560, 300}, 34, w::kInk,
             eng::FontStyle::bold, eng::TextAnchor::middle_left);
    settings->MusicSlider = w::bar(p, "Settings_Music", {440, 40}, {-190, 300}, w::kGreen, true);
    settings->MusicSlider->on_value_changed.connect([s = settings](float v) { s->setMusicVolume(v); });
    w::label(p, "Settings_SoundCaption", "Garage_settings_sound", "Sounds", {260, 50}, {-560, 220}, 34, w::kInk,
             eng::FontStyle::bold, eng::TextAnchor::middle_left);
    settings->SoundSlider = w::bar(p, "Settings_Sound", {440, 40}, {-190, 220}, w::kGreen, true);
    settings->SoundSlider->on_value_changed.connect([s = settings](float v) { s->setSoundVolume(v); });
    w::label(p, "Settings_LanguageCaption", "Garage_settings_language", "Language", {400, 50}, {-460, 130}, 34, w::kInk,
             eng::FontStyle::bold, eng::TextAnchor::middle_left);
    const auto& table = Settings::languageTable();
    for (int page = 0; page < 2; ++page) {
      eng::GameObject* pg = w::element(p, fmt::format("Settings_LangPage_{}", page), {900, 420}, {-230, -120});
      settings->LanguagePages.emplace_back(pg);
      // Languages 0 to 9 go on the first page and 10 to 17 on the second, so the table and
      // settings->languages must both have at least 18 entries. Adding a language means changing
      // these bounds.
      const int first = page == 0 ? 0 : 10, last = page == 0 ? 10 : 18;
      for (int i = first; i < last; ++i) {
        // The place on the page is counted from the page's first language, in two columns.
        // Language 13 has k = 3, which is column 1 and row 1, at x = 220 and y = 76. The handler
        // and the languages array use i, the index in the whole table.
        const int k = i - first;
        eng::Toggle* t = w::toggle(pg, std::string("Settings_Lang_") + table[size_t(i)].code,
                                   eng::localization().text_or(std::string("Garage_language_") + table[size_t(i)].code,
                                                               table[size_t(i)].name),
                                   {float(k % 2) * 440 - 220, 160 - float(k / 2) * 84}, {420, 74});
        // The caption was set once when the toggle was created. Attaching the term as well lets it
        // follow a change of language made in this very window.
        t->game_object().find("Label")->add_component<eng::LocalizedText>()->set_term(
            std::string("Garage_language_") + table[size_t(i)].code, table[size_t(i)].name);
        // Each row has its own note about a missing translation, hidden at first. It is found by
        // its name "NotTranslated" under the toggle, since no handle to it is stored.
        eng::Text* mark = w::label(&t->game_object(), "NotTranslated", "Garage_not_translated", "not translated yet",
                                   {400, 24}, {0, -26}, 20, {1, 0.9f, 0.7f, 1});
        mark->game_object().set_active(false);
        // A press always picks the row (the rows work as one group).
        t->on_value_changed.connect([s = settings, i](bool) { s->setLanguage(i); });
        settings->languages[size_t(i)] = t;
      }
    }
    w::icon_button(p, "Settings_LangPrev", "sprites/garage/icon_left.svg", {-560, -400}, 80, [s = settings] { s->prevLangPage(); });
    settings->LangPage_t = w::value(p, "Settings_LangPage", {160, 60}, {-230, -400}, 36, w::kInk);
    w::icon_button(p, "Settings_LangNext", "sprites/garage/icon_right.svg", {100, -400}, 80, [s = settings] { s->nextLangPage(); });
    // Runs down the right-hand column in steps of 105. The six links take 300 to -225, which
    // leaves y at -330 for the first developer button and -420 for the second.
    float y = 300;
    struct Link {
      const char* name;
      const char* term;
      const char* fallback;
      w::Art art;
      std::function<void()> fn;
    } links[] = {
        {"Settings_Cloud", "Garage_settings_cloud", "Cloud save", w::Art::blue, [s = settings] { s->PlayServicesAuth(); }},
        {"Settings_CMP", "Garage_settings_consent", "Privacy choices", w::Art::blue, [s = settings] { s->ShowCMP(); }},
        {"Settings_Feedback", "Garage_settings_feedback", "Write to us", w::Art::grey, [s = settings] { s->openCallBackURL(); }},
        {"Settings_Community", "Garage_settings_community", "Community", w::Art::grey, [s = settings] { s->openVkURL(); }},
        {"Settings_Privacy", "Garage_settings_privacy", "Privacy policy", w::Art::grey, [m = menu] { m->OpenPrivacy(); }},
        {"Settings_Rules", "Garage_settings_rules", "Terms of use", w::Art::grey, [m = menu] { m->OpenRules(); }},
    };
    for (Link& l : links) {
      eng::Button* b = w::button(p, l.name, l.term, l.fallback, {500, y}, {420, 90}, l.art, std::move(l.fn), 32);
      // The consent button is the one link whose handle the settings keep. The std::string makes
      // this a comparison of the text; comparing the two pointers would not be reliable.
      if (std::string(l.name) == "Settings_CMP") settings->CMPButton = b;
      y -= 105;
    }
    if (eng::developer_build()) {
      w::button(p, "DebugButton", "", "Debug: riches", {500, y}, {420, 80}, w::Art::orange, [s = settings] { s->DebugButton(); }, 28);
      w::button(p, "showMaxDebugger", "", "Debug: mediation", {500, y - 90}, {420, 80}, w::Art::orange,
                [s = settings] { s->showMaxDebugger(); }, 28);
    }
    // The waiting cover while a cloud saved game is chosen and read.
    eng::GameObject* waiter = w::element(canvas, "Settings_Waiter", {1920, 1080}, {0, 0});
    eng::service_ui::shade(waiter, {0.02f, 0.03f, 0.05f, 0.8f});
    w::image(waiter, "Spinner", "sprites/ui/services/spinner.svg", {160, 160}, {0, 40});
    w::label(waiter, "Text", "Garage_settings_waiting", "Reading the cloud save…", {900, 70}, {0, -90}, 40, w::kLight);
    waiter->set_active(false);
    settings->WaiterPanel = waiter;
  }

  // The layout comes from a shared helper that is given the component and its settings. The w:: is
  // needed, because the bare name would find this member function.
  void review_window() { w::review_window(canvas, review, gs.review); }

  // Connects the gate to its window and then to the settings, which need it for their own online
  // actions. The retry button lets the player try at once instead of waiting for the next
  // automatic attempt.
  void gate_window() {
    w::Window win = w::window(canvas, "NoInternetWindow", {900, 520}, "Garage_offline_title", "No connection",
                              [g = gate] { g->Close(); });
    gate->window = win.root;
    w::image(win.panel, "Icon", "sprites/ui/services/offline.svg", {140, 140}, {0, 70});
    w::label(win.panel, "Text", "Garage_offline_text", "The game will try again every second.", {800, 70}, {0, -50}, 32, w::kInk);
    w::button(win.panel, "NoInternet_Retry", "Garage_offline_retry", "Try again", {0, -170}, {340, 100}, w::Art::green,
              [g = gate] { g->Retry(); });
    settings->noInternetWindow = gate;
  }

  void alert_window() {
    w::Window win = w::window(canvas, "AlertPanel", {900, 460}, "Alert_title", "Attention!", nullptr);
    alert->AlertPanel = win.root;
    // The window helper creates the heading as a child named "Title". The alert takes over that
    // text so that each message can bring its own heading in place of the default one.
    alert->title = win.panel->find("Title")->get_component<eng::Text>();
    alert->desc = w::value(win.panel, "Alert_Text", {800, 160}, {0, 20}, 34, w::kInk, eng::FontStyle::regular);
    // The window has no close handler, so this button is the way out. It goes through ok() and not
    // through a plain hide, which lets the alert do its own work on closing.
    w::button(win.panel, "Alert_Ok", "Garage_ok", "OK", {0, -150}, {300, 100}, w::Art::green, [a = alert] { a->ok(); });
    settings->alert = alert;
  }

  // Returns before creating anything unless this is a developer build, so the names "DublAds",
  // "openAllinEditor" and "DeleteAll" don't exist on the canvas of a regular build.
  void developer_buttons() {
    if (!eng::developer_build()) return;
    add_developer_tools(scene, canvas, Developer_code::money);
    eng::GameObject* col = w::element(canvas, "Developer", {300, 300}, {450, 480});
    w::button(col, "DublAds", "", "2 adverts", {-160, 0}, {150, 60}, w::Art::grey, [m = menu] { m->DublAds(); }, 22);
    w::button(col, "openAllinEditor", "", "Open all", {0, 0}, {150, 60}, w::Art::grey, [m = menu] { m->openAllinEditor(); }, 22);
    w::button(col, "DeleteAll", "", "Delete all", {160, 0}, {150, 60}, w::Art::grey, [m = menu] { m->deleteAllSettings(); }, 22);
  }

  // The two crew bars of the garage page: avatar, role and progress; a press opens the crew.
  void crew_bars() {
    // The bars are children of the garage page, so they come and go with it. The page is set by
    // train_card(), which has to run first.
    eng::GameObject* page = menu->Garage.get();
    const Crew_type types[2] = {Crew_type::Driver, Crew_type::Mechanic};
    for (int i = 0; i < 2; ++i) {
      eng::GameObject* o = &w::card(page, i == 0 ? "CrewBar_Driver" : "CrewBar_Mechanic", {380, 110},
                                    {-700, 250 - i * 125.0f}, {0.16f, 0.18f, 0.23f, 0.9f})->game_object();
      // Each bar is told its role through Type and holds both role captions, which lie at the same
      // place. One of the two has to be hidden to leave the right one readable.
      auto* bar = o->add_component<CrewItemBar>();
      bar->Type = types[i];
      bar->Avatar = w::image(o, "Avatar", "", {90, 90}, {-130, 0});
      bar->typeDriver = w::obj(w::label(o, "Driver", "Garage_crew_driver", "Driver", {240, 40}, {50, 22}, 28, w::kLight,
                                        eng::FontStyle::bold, eng::TextAnchor::middle_left));
      bar->typeMechanic = w::obj(w::label(o, "Mechanic", "Garage_crew_mechanic", "Mechanic", {240, 40}, {50, 22}, 28,
                                          w::kLight, eng::FontStyle::bold, eng::TextAnchor::middle_left));
      bar->Progress = w::slider_add(o, "Progress", {240, 30}, {50, -22}, w::kGreen, w::kGreen, true);
      auto* b = o->add_component<eng::Button>();
      // The loop index doubles as the role number for OpenWindow(), so the order of types must
      // stay driver, then mechanic.
      b->on_click.connect([c = crew, i] { c->OpenWindow(i); });
    }
  }

  // Runs the whole construction once, in an order that matters: first the canvas and the logic
  // object, next the components, then the pages that refer to them, and at the end the passes that
  // need finished pages.
  void build() {
    add_keeper(scene);
    // The half height of 540 canvas units is turned into metres, about 6.92. World space then
    // shows 1080 units from top to bottom like the canvas, which keeps the locomotives lined up
    // with the buttons and cards around them.
    make_camera(scene, {0.1f, 0.11f, 0.14f, 1})->get_component<eng::Camera>()->orthographic_size =
        kHallHalfHeight / kUnitsPerMetre;
    canvas = make_canvas(scene);
    logic = scene.create_object("Garage");
    menu = logic->add_component<Menu>();
    menu->PrivacyURL = gs.links.PrivacyURL;
    menu->RulesURL = gs.links.RulesURL;
    // These components are created before any page, because the pages' handlers copy the pointers
    // as they are at that moment. The line-up, timer and paint components are the exceptions: they
    // are made in their own page steps below.
    store = component<StoreBase>("StoreBase");
    menu->Store = store;
    upgrade = component<Upgrade_window>("Upgrade_window");
    menu->upgrade_window_src = upgrade;
    crew = component<Crew_Window>("Crew_Window");
    daily = component<DailyBonus>("DailyBonus_logic");
    achievements = component<Achivments_ui>("Achivments_ui");
    settings = component<Settings>("Settings_logic");
    review = component<Review>("Review");
    gate = component<NoInternetWindow>("NoInternet_logic");
    alert = component<Alert>("Alert");

    // The line-up comes first since the timer and the paint page store its pointer. The later
    // steps depend mainly on the components above, but crew_bars() needs the page from
    // train_card().
    lineup_row();
    train_card();
    workshop_page();
    timer_panel();
    paint_page();
    money_bar();
    nav();
    store_window();
    repair_window();
    upgrade_window();
    crew_window();
    daily_window();
    achievements_window();
    settings_window();
    review_window();
    gate_window();
    alert_window();
    developer_buttons();

    crew_bars();
    // Window titles take fixed sizes in the languages that ask for them.
    for (eng::Text* t : canvas->get_components_in_children<eng::Text>(true)) {
      // Texts are picked by object name, so the labels called "Title" on the store tiles get the
      // presets as well as the window headings. Give a new text another name if it should keep its
      // size. Windows built after this loop would be missed.
      if (t->game_object().name() != "Title") continue;
      auto* resize = t->game_object().add_component<TextResizeWithLanguage>();
      for (const Garage_text_size& p : gs.title_sizes) resize->m_TextPresets.push_back({p.CountryCode, p.Size});
    }
    // Lives on its own object in the scene, outside "Garage", and loads its settings straight
    // away, once the pages are in place.
    auto* push = scene.create_object("PushNotification")->add_component<PushNotification>();
    push->LoadSettings();
  }
};

}  // namespace

// Sets the first two members and leaves the rest at null for build() to fill. The builder ends
// with this function; what remains is owned by the scene. The tutorial is added last, when the
// menu's objects and their fixed names already exist.
void build_Menu(eng::Scene& scene) {
  Garage_build b{scene, Garage_settings::get()};
  b.build();
  build_tutorial(scene, "Menu");
}

}  // namespace rh::scenes
