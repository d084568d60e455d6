/*
 * Keeps a process-wide pointer to the installed tutorial table and holds the code that reads and
 * validates its file. The builder reads through get(), while the content check loads a copy of its
 * own, so checking never disturbs the installed table. Rule breaches are appended to a problem
 * list rather than stopping the pass, so one run reports them all. The known-name functions mirror
 * the strings and controls the builder handles and have to be extended together with it.
 */
#include "game/Tutorial/Tutorial_table.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/localization/localization.h"
#include "game/content/ContentCheck.h"
#include "game/content/StrictRead.h"

namespace rh {
namespace {

// Not owned: whoever installs a table must keep it alive while it is installed. Installing null
// brings back the empty one.
const Tutorial_table* g_table = nullptr;
const std::string kFile = "tutorial/slides.json";

}  // namespace

const Tutorial_table& Tutorial_table::get() {
  // Stands in when nothing is installed, so callers can loop over slides and gates without a null
  // test.
  static const Tutorial_table empty;
  return g_table ? *g_table : empty;
}

void Tutorial_table::install(const Tutorial_table* table) { g_table = table; }

int32_t Tutorial_table::last_id() const {
  // Starting from 0 leaves negative, out-of-turn ids out of the result: ids -2, 1 and 7 give 7,
  // and an empty table gives 0.
  int32_t last = 0;
  for (const Tutorial_slide_row& r : slides) last = std::max(last, r.id);
  return last;
}

bool tutorial_scene_known(const std::string& scene) {
  return scene == "Menu" || scene == "Map" || scene == "Cargo_manipulator" || scene == "Gameplay";
}

// An empty action is valid and means that closing the slide runs nothing extra.
bool tutorial_action_known(const std::string& action) { return action.empty() || action == "Manipulator.AnimTranslate"; }

bool tutorial_value_control_known(const std::string& control) {
  static const std::set<std::string> known{"", "transmission_Toggle", "force_slider", "Manipulator", "JStick"};
  return known.count(control) != 0;
}

bool read_tutorial_table(const std::filesystem::path& content_dir, Tutorial_table& out,
                         std::vector<ContentProblem>& problems) {
  // The path is what gets opened; kFile is the name that problems are reported under. Parsing is
  // attempted only if loading succeeded.
  auto j = strict::load_json(content_dir / "tutorial" / "slides.json", kFile, problems);
  return j && strict::read_one(*j, kFile, out, problems);
}

void check_tutorial_content(const eng::Localization& texts, const std::filesystem::path& content_dir,
                            std::vector<ContentProblem>& out) {
  Tutorial_table t;
  // The reader has already recorded why it failed, and there are no rows to check.
  if (!read_tutorial_table(content_dir, t, out)) return;
  auto bad = [&](const std::string& field, const std::string& message) { out.push_back({kFile, field, message}); };
  if (t.slides.empty()) bad("slides", "the tutorial needs its slides");
  auto term = [&](const std::string& field, const std::string& key) {
    for (const char* code : {"en", "ru"}) {
      // A language that is not loaded is skipped, so its absence does not flag every term.
      if (!texts.language_by_code(code)) continue;
      if (!texts.lookup(code, key).found()) bad(field, fmt::format("\"{}\" has no {} text", key, code));
    }
  };
  for (size_t i = 0; i < t.gates.size(); ++i) {
    const Tutorial_gate_row& g = t.gates[i];
    const std::string at = fmt::format("gates[{}]", i);
    if (!tutorial_scene_known(g.scene)) bad(at + ".scene", fmt::format("\"{}\" is no scene of the tutorial", g.scene));
    for (size_t k = 0; k < g.buttons.size(); ++k)
      if (g.buttons[k].empty()) bad(fmt::format("{}.buttons[{}]", at, k), "a gate names its button");
  }
  std::map<int32_t, std::string> scene_of;
  for (size_t i = 0; i < t.slides.size(); ++i) {
    const Tutorial_slide_row& r = t.slides[i];
    const std::string at = fmt::format("slides[{}]", i);
    if (r.id == 0) bad(at + ".id", "0 is no slide (the first is 1; negative ids come out of turn)");
    if (!tutorial_scene_known(r.scene)) bad(at + ".scene", fmt::format("\"{}\" is no scene of the tutorial", r.scene));
    // Repeating an id within one scene is accepted; only a second scene is reported. If slide 5 is
    // in "Map" and a later row puts it in "Menu", the later row gets the problem. The map is
    // updated after this comparison, otherwise a row would be compared with itself.
    if (auto it = scene_of.find(r.id); it != scene_of.end() && it->second != r.scene)
      bad(at + ".scene", fmt::format("slide {} is already in \"{}\"", r.id, it->second));
    scene_of[r.id] = r.scene;
    if (r.message.empty())
      bad(at + ".message", "a slide says something");
    else
      term(at + ".message", r.message);
    if (!r.title.empty()) term(at + ".title", r.title);
    static const std::set<std::string> placements{"top", "bottom", "left", "right", "center"};
    if (!placements.count(r.placement)) bad(at + ".placement", "top, bottom, left, right or center");
    // 0 and 359.9 pass, 360 does not. NaN needs the explicit test because both comparisons are
    // false for it.
    if (!std::isfinite(r.arrow_angle) || r.arrow_angle < 0 || r.arrow_angle >= 360)
      bad(at + ".arrow_angle", "degrees from 0 up to 360");
    const int ways = int(!r.complete.empty()) + int(!r.complete_type.empty()) + int(!r.value_of.empty()) +
                     int(r.EndTutorial && r.complete.empty());
    // A slide that ends the tutorial may go without any completion source.
    if (ways == 0 && !r.EndTutorial) bad(at, "nothing completes the slide");
    if (!r.complete_type.empty() && !tutorial_type_known(r.complete_type))
      bad(at + ".complete_type", fmt::format("\"{}\" is no type the tutorial knows", r.complete_type));
    if (!tutorial_value_control_known(r.value_of))
      bad(at + ".value_of", fmt::format("\"{}\" is no control the tutorial reads values of", r.value_of));
    if (!tutorial_action_known(r.on_close)) bad(at + ".on_close", fmt::format("\"{}\" is no scene action", r.on_close));
    // Together with the next check this makes trigger and ShowByEvent go in pairs: either one
    // alone is reported.
    if (!r.trigger.empty() && !r.ShowByEvent) bad(at + ".trigger", "a trigger shows only a slide with ShowByEvent");
    if (r.ShowByEvent && r.trigger.empty()) bad(at + ".trigger", "ShowByEvent needs the trigger that asks for it");
    for (float v : {r.time_to_open, r.time_to_close, r.frictionTrain})
      if (!std::isfinite(v) || v < 0 || v > 60) bad(at, "times and friction go from 0 to 60");
    // Written as a negated "is valid" so that NaN, which fails every comparison, is rejected too.
    if (!(r.hole.x > 0 && r.hole.x <= 1 && r.hole.y > 0 && r.hole.y <= 1)) bad(at + ".hole", "shares above 0 up to 1");
  }
}

}  // namespace rh
