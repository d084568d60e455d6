/*
 * Builds the end-of-run card from the garage widgets and stores the parts that change in a
 * Mission_Complited_UI component, which drives them afterwards. build_result works from the back
 * to the front: holder, shade and card first, then the left column, the right column and the
 * buttons. The component lives on a holder that stays active, while the `Result` object under it,
 * with the shade and the card, is switched off as the last step. Buttons reach the component
 * through handles, and the double-reward button reports its pointer release as well as its click.
 * The content check tests the picture list and the texts without building the screen.
 */
#include "game/scenes/Gameplay_result.h"

#include "engine/audio/audio.h"
#include "engine/localization/localization.h"
#include "engine/services/service_view_kit.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/Review.h"
#include "game/SliderAdd.h"
#include "game/content/ContentCheck.h"
#include "game/menu/Garage_settings.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/gameplay/UI/GraphRenderUI.h"
#include "game/gameplay/UI/Mission_Complited_UI.h"
#include "game/scenes/Garage_widgets.h"

namespace rh::scenes {

namespace {

namespace gw = garage_widgets;

const std::string kDir = "sprites/result/";
const std::string kIcons = "sprites/icons/";

// The pointer release on the double-reward button (it turns the button on once an advert is
// ready, or reports that none is).
class Reward2x_release : public eng::Component, public eng::IPointerUpHandler {
 public:
  // Must be set right after the component is added; while it is empty a release does nothing.
  eng::Handle<Mission_Complited_UI> screen;
  void on_pointer_up(eng::PointerEventData&) override {
    // The Button is looked up on this component's own object, so the component has to sit on the
    // same object as the button it reports for.
    if (Mission_Complited_UI* s = screen.get()) s->UpPointADSbuttonRewsrd2x(game_object().get_component<eng::Button>());
  }
};

// One reward slot: a panel with its icon and its "+n" text.
eng::GameObject* reward_panel(eng::GameObject* parent, const std::string& name, const std::string& icon,
                              const std::string& term, const std::string& fallback, eng::Vec2 pos,
                              eng::Handle<eng::Text>& text_out) {
  // Builds the slot at `pos` inside `parent` and returns its object, so the caller can show or
  // hide the slot as a whole. The number's text goes out through `text_out`, because the component
  // keeps the panel and its figure as separate members.
  eng::Image* bg = gw::image(parent, name, kDir + "reward_slot.svg", {220, 120}, pos);
  bg->preserve_aspect = false;
  eng::GameObject* p = &bg->game_object();
  gw::image(p, "Icon", icon, {64, 64}, {-62, 10});
  eng::Text* value = gw::value(p, "Value", {130, 60}, {40, 12}, 40, gw::kInk, eng::FontStyle::bold,
                               eng::TextAnchor::middle_left);
  // A doubled reward runs to five figures: it shrinks onto one line rather than wrapping.
  value->wrap = false;
  value->best_fit = true;
  // The value box is 130 units wide, so a short figure is drawn at 40 and a longer one steps down
  // to 20 at the least.
  value->min_size = 20;
  value->max_size = 40;
  text_out = value;
  gw::label(p, "Caption", term, fallback, {200, 30}, {0, -40}, 22, gw::kMuted);
  return p;
}

// A station or region row: picture, name and the two bars with the progress text.
struct Progress_row {
  eng::GameObject* row = nullptr;
  eng::Image* picture = nullptr;
  eng::Text* name = nullptr;
  SliderAdd* slider = nullptr;
};
// Lays out one 660 by 96 row and returns pointers into it for the caller to store. The picture
// takes x -324 to -236, the name and the bar both start at -230, and the two percent texts start
// at 167, just past the bar's end at 150.
Progress_row progress_row(eng::GameObject* parent, const std::string& name, const std::string& sprite, eng::Vec2 pos) {
  Progress_row r;
  eng::GameObject* row = gw::element(parent, name, {660, 96}, pos);
  r.row = row;
  r.picture = gw::image(row, "Picture", sprite, {88, 88}, {-280, 0});
  r.name = gw::value(row, "Name", {420, 40}, {-20, 22}, 30, gw::kInk, eng::FontStyle::bold, eng::TextAnchor::middle_left);
  r.slider = gw::slider_add(row, "Progress", {380, 24}, {-40, -22}, gw::kGreen, gw::kGold);
  // The bar's two figures stand one above the other: `Now` at the bar's height, `After` 36 units
  // higher in the colour given to the added part of the bar.
  r.slider->PercentOrigText =
      gw::value(row, "Now", {110, 34}, {222, -22}, 24, gw::kMuted, eng::FontStyle::regular, eng::TextAnchor::middle_left);
  r.slider->PercentAddText =
      gw::value(row, "After", {110, 34}, {222, 14}, 26, gw::kGreen, eng::FontStyle::bold, eng::TextAnchor::middle_left);
  return r;
}

}  // namespace

// The list is kept by hand: a picture that the screen starts to use from either folder has to be
// added here too, or the check will not look for it. The garage pictures used by the screen are
// not part of it.
const std::vector<std::string>& result_sprites() {
  static const std::vector<std::string> s{
      kDir + "ribbon.svg",      kDir + "graph_panel.svg", kDir + "medal.svg",      kDir + "reward_slot.svg",
      kDir + "reputation.svg",  kDir + "bonus.svg",       kDir + "new_region.svg", kDir + "addon_wagon.svg",
      kIcons + "silver.svg",    kIcons + "gold.svg",      kIcons + "blueprint.svg"};
  return s;
}

Mission_Complited_UI* build_result(eng::Scene& scene, eng::GameObject* canvas, const Gameplay_settings& settings) {
  (void)scene;
  // A reference into the caller's settings, used only during the build; colours and quality rows
  // are copied from it into the component, so a later change to the settings does not by itself
  // recolour a built screen.
  const Result_settings& rs = settings.result;
  // The component's own object stays active; the card is shown by ShowMenu.
  eng::GameObject* holder = gw::element(canvas, "Mission_Complited_UI", {1920, 1080}, {0, 0});
  // The rating window's Review component and the jingle's AudioSource are added to this same
  // holder further down, so they too stay active while the card is hidden.
  auto* mc = holder->add_component<Mission_Complited_UI>();
  // Shade and card both hang under this one object, so switching it on or off moves them together.
  // The shade is made before the card and therefore lies behind it.
  eng::GameObject* root = eng::service_ui::stretch(canvas->world(), "Result", holder, 0);
  eng::service_ui::shade(root, {0.04f, 0.05f, 0.08f, 0.72f});
  mc->screen = root;
  eng::GameObject* card = &gw::card(root, "Result_Panel", {1600, 960}, {0, -20})->game_object();
  gw::image(card, "Ribbon", kDir + "ribbon.svg", {980, 150}, {0, 470});
  gw::label(card, "Title", "Result_title", "Mission complete", {760, 90}, {0, 482}, 54, gw::kLight, eng::FontStyle::bold);

  // --- left: the train, the stations, the regions ---
  const float lx = -410;
  gw::label(card, "Train_caption", "Result_train_condition", "Train condition", {660, 40}, {lx, 360}, 30, gw::kMuted,
            eng::FontStyle::bold, eng::TextAnchor::middle_left);
  eng::Slider* heals = gw::bar(card, "Heals_train_slider", {500, 30}, {lx - 80, 312}, rs.TrainHeals100Color);
  mc->Heals_train_slider = heals;
  // The component needs the image of the bar's moving part, not of its frame, to recolour it. The
  // bar is built in the full-health colour, and both end colours are handed over below.
  if (eng::RectTransform* f = heals->fill_rect.get()) mc->TrainHealsSliderFill = f->game_object().get_component<eng::Image>();
  mc->Heals_train_text = gw::value(card, "Heals_train_text", {140, 44}, {lx + 250, 312}, 32, gw::kInk);
  mc->TrainHeals100Color = rs.TrainHeals100Color;
  mc->TrainHeals0Color = rs.TrainHeals0Color;

  gw::label(card, "Stations_caption", "Result_stations", "Station progress", {660, 40}, {lx, 250}, 30, gw::kMuted,
            eng::FontStyle::bold, eng::TextAnchor::middle_left);
  // The two station rows are 104 units apart (186 and 82), which leaves 8 units between rows 96
  // high. The picture given here is just the starting one; the image is handed to the component
  // with the name and the bar.
  Progress_row s1 = progress_row(card, "Stantion", "sprites/garage/building_broken.svg", {lx, 186});
  Progress_row s2 = progress_row(card, "Stantion2", "sprites/garage/building_broken.svg", {lx, 82});
  mc->Stantion_build = s1.picture;
  mc->Stantion_name = s1.name;
  mc->Stantion_progress_slider = s1.slider;
  mc->Stantion2_build = s2.picture;
  mc->Stantion2_name = s2.name;
  mc->Stantion2_progress_slider = s2.slider;

  gw::label(card, "Regions_caption", "Result_regions", "Region progress", {660, 40}, {lx, 4}, 30, gw::kMuted,
            eng::FontStyle::bold, eng::TextAnchor::middle_left);
  Progress_row r1 = progress_row(card, "Region", "sprites/garage/region_0.svg", {lx, -62});
  // The second region gets a wrapper of its own, and Region2_go points at that wrapper, whereas
  // Region_go is the first row itself. Hiding either object takes the picture, the bars and the
  // badge with it.
  eng::GameObject* r2go = gw::element(card, "Region2_go", {660, 110}, {lx, -170});
  Progress_row r2 = progress_row(r2go, "Region2", "sprites/garage/region_0.svg", {0, 0});
  auto new_region = [&](eng::GameObject* row) {
    // The badge is a child of the row, so it disappears with it, yet it is returned separately so
    // that it can be switched on its own. It is centred 42 below the row's middle and reaches 14
    // units past the row's lower edge.
    eng::Image* badge = gw::image(row, "New_region", kDir + "new_region.svg", {150, 40}, {-262, -42});
    badge->preserve_aspect = false;
    gw::label(&badge->game_object(), "Text", "Result_new_region", "New region", {140, 40}, {6, 0}, 20, gw::kLight,
              eng::FontStyle::bold);
    return &badge->game_object();
  };
  mc->Region_icon = r1.picture;
  mc->Region_name = r1.name;
  mc->Region_progress_slider = r1.slider;
  mc->Region_new_panel = new_region(r1.row);
  mc->Region_go = r1.row;
  mc->Region2_icon = r2.picture;
  mc->Region2_name = r2.name;
  mc->Region2_progress_slider = r2.slider;
  mc->Region2_new_panel = new_region(r2.row);
  mc->Region2_go = r2go;

  // --- right: the speed graph, the ride quality, the rewards ---
  const float rx = 380;
  eng::Image* board = gw::image(card, "Graph_panel", kDir + "graph_panel.svg", {720, 330}, {rx, 250});
  board->preserve_aspect = false;
  eng::GameObject* area = gw::element(&board->game_object(), "Graph_area", {640, 240}, {8, 8});
  // The graph area is the frame for plotting: the three graphs below are stretched over it with no
  // margin, so one point has the same position in each of them.
  mc->panelGraph = area->get_component<eng::RectTransform>();
  auto graph = [&](const std::string& name, eng::Color c) {
    auto* g = eng::service_ui::stretch(area->world(), name, area, 0)->add_component<GraphRenderUI>();
    g->color = c;
    return g;
  };
  // Creation order is drawing order: the driven speed lies over the recommended line, and the
  // too-fast line lies over both. The legend texts take the same settings colours, so a colour
  // changed in the data changes line and legend together.
  mc->graphRecomendation = graph("graphRecomendation", rs.graphRecomendationColor);
  mc->graphTrain = graph("graphTrain", rs.graphTrainColor);
  mc->graphFail = graph("graphFail", rs.graphFailColor);
  mc->lineWidth = rs.lineWidth;
  gw::label(&board->game_object(), "Legend_train", "Result_graph_train", "Your speed", {220, 30}, {-200, -142}, 20,
            rs.graphTrainColor, eng::FontStyle::bold);
  gw::label(&board->game_object(), "Legend_recomendation", "Result_graph_recomendation", "Recommended", {220, 30},
            {0, -142}, 20, rs.graphRecomendationColor, eng::FontStyle::bold);
  gw::label(&board->game_object(), "Legend_fail", "Result_graph_fail", "Too fast", {220, 30}, {200, -142}, 20,
            rs.graphFailColor, eng::FontStyle::bold);

  eng::GameObject* quality = gw::element(card, "QualityRace_panel", {720, 110}, {rx, 30});
  gw::image(quality, "Medal", kDir + "medal.svg", {96, 110}, {-300, 0});
  gw::label(quality, "Caption", "Result_quality", "Ride quality", {520, 40}, {20, 24}, 28, gw::kMuted,
            eng::FontStyle::bold, eng::TextAnchor::middle_left);
  mc->QualityRace_text = gw::value(quality, "QualityRace_text", {520, 52}, {20, -22}, 40, gw::kInk, eng::FontStyle::bold,
                                   eng::TextAnchor::middle_left);
  mc->QualityRace_panel = quality;
  mc->statuses = rs.statuses;

  gw::label(card, "Rewards_caption", "Result_rewards", "Rewards", {720, 40}, {rx, -50}, 30, gw::kMuted,
            eng::FontStyle::bold, eng::TextAnchor::middle_left);
  const float ry = -130;
  // Six panels share three places, at x 140, 380 and 620: silver with reputation, gold with
  // blueprints, and the two bonuses. Panels of one pair lie exactly over each other, so at most
  // one of a pair may be visible at a time.
  mc->silver_panel = reward_panel(card, "silver_panel", kIcons + "silver.svg", "Result_silver", "Silver", {rx - 240, ry},
                                  mc->silver_general);
  mc->rep_panel = reward_panel(card, "rep_panel", kDir + "reputation.svg", "Result_reputation", "Reputation",
                               {rx - 240, ry}, mc->rep_general);
  mc->gold_panel =
      reward_panel(card, "gold_panel", kIcons + "gold.svg", "Result_gold", "Gold", {rx, ry}, mc->gold_general);
  mc->blueprint_panel = reward_panel(card, "blueprint_panel", kIcons + "blueprint.svg", "Result_blueprints",
                                     "Blueprints", {rx, ry}, mc->blueprint_general);
  mc->silver_bonus_panel = reward_panel(card, "silver_bonus_panel", kDir + "bonus.svg", "Result_silver_bonus",
                                        "Quality bonus", {rx + 240, ry}, mc->silver_bonus);
  mc->rep_bonus_panel = reward_panel(card, "rep_bonus_panel", kDir + "bonus.svg", "Result_rep_bonus", "Quality bonus",
                                     {rx + 240, ry}, mc->rep_bonus);
  eng::GameObject* addon = gw::element(card, "Addon", {720, 60}, {rx, -226});
  eng::Image* wagon = gw::image(addon, "addSilverIcon", kDir + "addon_wagon.svg", {300, 56}, {-150, 0});
  wagon->preserve_aspect = false;
  gw::label(&wagon->game_object(), "Text", "Result_addon", "Add-on delivery", {230, 40}, {24, 0}, 22, gw::kLight,
            eng::FontStyle::bold);
  // Only the wagon badge is behind this member. The silver figure is its sibling, so hiding the
  // badge does not hide the figure.
  mc->addSilverIcon = &wagon->game_object();
  // The add-on's silver to the right of the wagon badge, its coin just before the figure.
  mc->silver_add = gw::value(addon, "silver_add", {200, 50}, {150, 0}, 34, gw::kInk, eng::FontStyle::bold,
                             eng::TextAnchor::middle_left);
  // The coin is a child of the figure and is hidden with it. The text box is 200 wide, so its left
  // edge is at -100; the coin, 44 wide at -128, ends at -106, six units before the digits.
  gw::image(&mc->silver_add->game_object(), "Silver", kIcons + "silver.svg", {44, 44}, {-128, 0});

  // --- the buttons ---
  const float by = -380;
  // The four buttons stand 370 apart (-555, -185, 185, 555) and are 350 wide, which leaves 20
  // units between them; a fifth would need new widths.
  eng::Button* x2 = gw::button(card, "Result_Reward2x", "Result_reward2x", "Double the reward", {-555, by}, {350, 112},
                               gw::Art::orange, [h = eng::Handle<Mission_Complited_UI>(mc)] {
                                 if (h) h->reward_2x();
                               }, 34);
  gw::image(&x2->game_object(), "Icon", "sprites/garage/x2.svg", {70, 70}, {-140, 0});
  // Added beside the button's own click handler, so one press can reach the component twice: as
  // reward_2x for the click and as UpPointADSbuttonRewsrd2x for the release.
  x2->game_object().add_component<Reward2x_release>()->screen = mc;
  mc->Reward_2x_button = x2;
  eng::Handle<Mission_Complited_UI> h(mc);
  gw::button(card, "Result_Map", "Result_go_map", "To the map", {-185, by}, {350, 112}, gw::Art::blue,
             [h] { if (h) h->GoMap(); }, 34);
  gw::button(card, "Result_Garage", "Result_go_garage", "Garage", {185, by}, {350, 112}, gw::Art::green,
             [h] { if (h) h->GoGarage(); }, 34);
  gw::button(card, "Result_Workshop", "Result_go_workshop", "Workshop", {555, by}, {350, 112}, gw::Art::green,
             [h] { if (h) h->GoWorkhop(); }, 34);

  // The rating window the result opens outside the tutorial, over the card.
  garage_widgets::review_window(canvas, holder->add_component<Review>(), Garage_settings::get().review);

  // The jingle's source (its clip is taken when it first plays).
  mc->WinSound = holder->add_component<eng::AudioSource>();
  // Done last and to `root` alone: the holder has to remain active for the component on it.
  root->set_active(false);
  return mc;
}

void check_result_content(const eng::Localization& texts, const std::filesystem::path& root,
                          std::vector<ContentProblem>& out) {
  // With an error code the file test does not throw; a path that cannot be examined counts as not
  // a regular file and is reported as missing.
  std::error_code ec;
  for (const auto& sprite : result_sprites())
    if (!std::filesystem::is_regular_file(root / sprite, ec)) out.push_back({sprite, "", "missing (a result picture)"});
  std::vector<std::string> rowTerms;
  // The quality rows take their text keys from the data, so those keys need not begin with
  // `Result_` and are passed beside the prefix. If the settings cannot be read the list stays
  // empty, but the pictures and the `Result_` texts are still checked.
  Gameplay_settings s;
  std::vector<ContentProblem> unread;  // gameplay.json's own check reports these
  if (read_gameplay_settings(root / "scenes" / "gameplay.json", s, unread))
    for (const auto& row : s.result.statuses)
      if (!row.Text.empty()) rowTerms.push_back(row.Text);
  check_terms_in_every_language(texts, "Result_", rowTerms, out);
}

}  // namespace rh::scenes
