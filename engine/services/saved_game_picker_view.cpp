/*
 * Builds the picker window from the list it is given and turns the first click into one answer.
 * show() stores the callback and creates the objects under a single root; each button leads to
 * answer(), which removes that root and calls back. The buttons hold a pointer to this view, so it
 * must outlive its window.
 */
#include "engine/services/saved_game_picker_view.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/service_view_kit.h"
#include "engine/ui/selectable.h"

namespace eng {

// The window and done_ are cleared before the callback runs, so the callback may call show() again
// without its new picker being closed or its new callback lost.
void DrawnSavedGamePickerView::answer(SelectUIStatus status, std::optional<SavedGameMetadata> game) {
  if (GameObject* r = root_.get()) r->world().destroy(r);
  root_.reset();
  Done done = std::move(done_);
  done_ = nullptr;
  if (done) done(status, std::move(game));
}

void DrawnSavedGamePickerView::show(const std::string& title, const std::vector<SavedGameMetadata>& games,
                                    bool allow_create, Done done) {
  if (done_) answer(SelectUIStatus::UserClosedUI, std::nullopt);  // a picker already open is closed first
  done_ = std::move(done);
  World* world = World::current();
  if (!world) {
    log_warning("games service: no world to draw the picker in; closed");
    answer(SelectUIStatus::UserClosedUI, std::nullopt);
    return;
  }
  using namespace service_ui;
  World& w = *world;
  GameObject* root = w.create_object("SavedGamePicker");
  make_canvas(root, kWaitWindowOrder + 500);
  root_ = root;
  shade(stretch(w, "SavedGamePicker_Shade", root));
  GameObject* card = element(w, "SavedGamePicker_Panel", root, {1100, 760});
  panel(card);
  label(w, "SavedGamePicker_Title", card, {1000, 90}, {0, 310},
        title.empty() ? term("Garage_picker_title", "Cloud saves") : title, 56, kInk, TextAnchor::middle_center,
        FontStyle::bold);
  float y = 170;
  if (games.empty())
    label(w, "SavedGamePicker_Empty", card, {1000, 80}, {0, y}, term("Garage_picker_empty", "No saves in the cloud yet"), 38,
          kMuted);
  for (size_t i = 0; i < games.size(); ++i) {
    const SavedGameMetadata& g = games[i];
    // Whole minutes, shown as hours:minutes: 5430 s gives 90, drawn as 1:30.
    const int minutes = int(g.total_time_played_seconds / 60);
    std::string text = fmt::format("{}  ·  {}:{:02}", g.description.empty() ? g.filename : g.description, minutes / 60,
                                   minutes % 60);
    Button* b = button(w, fmt::format("Picker_Game_{}", i), card, {900, 110}, {0, y}, text, kLink, Color::white(), 34);
    // The game is captured by value because the list belongs to the caller and may be gone by the
    // time of the click.
    b->on_click.connect([this, g] { answer(SelectUIStatus::SavedGameSelected, g); });
    y -= 130;
  }
  if (allow_create) {
    Button* b = button(w, "Picker_New", card, {420, 100}, {-230, -300}, term("Garage_picker_new", "New save"), kAccent);
    // A new save is also reported as SavedGameSelected; its empty filename is what tells it from
    // an existing one.
    b->on_click.connect([this] { answer(SelectUIStatus::SavedGameSelected, SavedGameMetadata{}); });
  }
  Button* c = button(w, "Picker_Close", card, {420, 100}, {allow_create ? 230.0f : 0.0f, -300},
                     term("Garage_picker_close", "Close"), kMuted);
  c->on_click.connect([this] { answer(SelectUIStatus::UserClosedUI, std::nullopt); });
}

}  // namespace eng
