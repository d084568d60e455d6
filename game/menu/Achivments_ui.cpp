/*
 * Fills one shared container with progress rows for regions, stations or employers, one tab at a
 * time. Opening the board takes the current data manager and draws the region tab. Each draw
 * method sets the tab index and button colours, clears the container, then walks its records in
 * sorted order and hands icon, name, bar share and number to a common row builder. Without data
 * the tab is cleared and left empty. Drawing regions and stations also writes the clamped progress
 * back into the data manager's records.
 */
#include "game/menu/Achivments_ui.h"

#include <algorithm>
#include <numeric>

#include "engine/core/world.h"
#include "engine/localization/localization.h"
#include "engine/services/analytics.h"
#include "game/Data_manager/Data_manager.h"
#include "game/menu/Garage_ui.h"

namespace rh {

namespace {

// Returns indices instead of sorting the records, so the lists keep their order; stations refer to
// regions by index and depend on that. Equal values stay in list order: 5, 9, 5 gives 1, 0, 2.
template <class List, class Value>
std::vector<size_t> sorted_down(const List& list, Value value) {
  std::vector<size_t> order(list.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return value(list[a]) > value(list[b]); });
  return order;
}

// Non-finite values become 0. A negative limit is raised to 0 because std::clamp needs a low bound
// that is not above the high one.
float clamped(float v, float hi) { return std::isfinite(v) ? std::clamp(v, 0.0f, std::max(0.0f, hi)) : 0.0f; }

}  // namespace

void Achivments_ui::Open() {
  eng::analytics().report_event("open_achivments");
  garage::show(window, true);
  data = Data_manager::Instance;
  DrawRegionItems();
}

void Achivments_ui::Close() { garage::show(window, false); }

void Achivments_ui::coloredButton(eng::Image* onButton) {
  struct Tab {
    eng::Image* image;
    const std::string* selected;
    eng::Image* tinted;
    eng::Text* caption;
  } tabs[] = {{Left_button_image.get(), &Left_button_selected, LeftbuttonImg.get(), LeftButtonText.get()},
              {Middle_button_image.get(), &middle_button_selected, MiddleButtonImg.get(), MiddleButtonText.get()},
              {Right_button_image.get(), &right_button_selected, RightButtonImg.get(), RightButtonText.get()}};
  for (Tab& t : tabs) {
    // The null check keeps a tab without an image unselected even when onButton is null as well.
    const bool on = t.image && t.image == onButton;
    if (t.image) t.image->sprite = on ? *t.selected : button_normal;
    if (t.tinted) t.tinted->color = on ? ButtonOnColor : ButtonOffColor;
    if (t.caption) t.caption->color = on ? ButtonOnColor : ButtonOffColor;
  }
}

void Achivments_ui::clearTab(eng::GameObject* parent) {
  if (!parent) return;
  // Destruction is delayed, so the old rows still exist while the new ones are added; the suffix
  // keeps their names apart. The loop walks a copy of the child list.
  for (eng::GameObject* c : std::vector<eng::GameObject*>(parent->children())) {
    c->set_name(c->name() + "_old");
    world().destroy(c, 0.001f);
  }
}

item_achivments* Achivments_ui::row(const std::string& icon, const std::string& name, float share, const std::string& number) {
  if (!rowTemplate || !Container) return nullptr;
  item_achivments* r = rowTemplate(Container.get());
  if (!r) return nullptr;
  if (eng::Image* i = r->icon.get()) i->sprite = icon;
  garage::set_text(r->Name, eng::localization().to_upper(name));
  if (eng::Slider* s = r->progress_slider.get()) {
    s->set_enabled(true);
    s->set_value(share);
    s->set_interactable(false);
  }
  garage::set_text(r->progress_percent, number);
  return r;
}

void Achivments_ui::DrawRegionItems() {
  tab_ = 0;
  coloredButton(Left_button_image.get());
  clearTab(Container.get());
  if (!data) return;
  const float max = data->Table.maxRegionProgress;
  for (size_t i : sorted_down(data->Regions, [](const Region_data_sm& r) { return r.progress; })) {
    Region_data_sm& r = data->Regions[i];
    r.progress = clamped(r.progress, max);
    // A locked region gets an empty bar and 0 percent. With a limit of 40, an unlocked region at
    // 30 gets a share of 0.75 and the text for 75.
    const float share = r.isActive && max > 0 ? r.progress / max : 0.0f;
    row(r.icon.path, r.getName(), share, garage::percent_one_decimal(share * 100.0f));
  }
}

void Achivments_ui::DrawStantionItems() {
  tab_ = 1;
  coloredButton(Middle_button_image.get());
  clearTab(Container.get());
  if (!data) return;
  const float max = data->Table.maxStantionProgress;
  for (size_t i : sorted_down(data->Stantions, [](const Stantion_data_sm& s) { return s.progress; })) {
    Stantion_data_sm& s = data->Stantions[i];
    // The index is checked against the list before it is used; a station with no valid region is
    // left out just like one in a locked region.
    if (s.region < 0 || size_t(s.region) >= data->Regions.size() || !data->Regions[size_t(s.region)].isActive) continue;
    s.progress = clamped(s.progress, max);
    const bool done = s.progress >= max;
    std::string icon = done ? s.iconBuildNormal.path : s.iconBuildBroken.path;
    if (icon.empty()) icon = done ? fallbackNormal : fallbackBroken;
    row(icon, s.getName(), max > 0 ? s.progress / max : 0.0f, std::to_string(garage::round_even(s.progress)) + "%");
  }
}

void Achivments_ui::DrawEmplayerItems() {
  tab_ = 2;
  coloredButton(Right_button_image.get());
  clearTab(Container.get());
  if (!data) return;
  const float max = data->Table.maxReputation;
  for (size_t i : sorted_down(data->Employers, [](const Employer_data_sm& e) { return e.reputation; })) {
    const Employer_data_sm& e = data->Employers[i];
    row(e.icon.path.empty() ? fallbackEmployer : e.icon.path, e.getName(), max > 0 ? e.reputation / max : 0.0f,
        std::to_string(garage::round_even(clamped(e.reputation, max))));
  }
}

}  // namespace rh
