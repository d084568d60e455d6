#pragma once
// The tutorial's slides as designer data (data/tutorial/slides.json, read strictly and checked
// by the content checker). One row a slide: the scene it lives in, its message (the term
// "Tutorial_<id>", a pop-up title when it has one), what it points at, what completes it, and
// its flags. Every scene the tutorial passes builds its own rows (Tutorial_builder.h).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/saved_text.h"

namespace eng {
class Localization;
}

namespace rh {

struct ContentProblem;

struct Tutorial_slide_row {
  int32_t id = 0;
  std::string scene;      // "Menu", "Map", "Cargo_manipulator" or "Gameplay"
  std::string message;    // its text's term
  std::string title;      // the big pop-up's title term; empty: a plain message panel
  std::string placement = "bottom";  // where the message sits: "top", "bottom", "left", "right"
  std::string arrow;      // the object the arrow points at; empty: no arrow
  float arrow_angle = 270;  // the way the arrow points: 0 right, 90 up, 180 left, 270 down
  std::vector<std::string> complete;  // objects whose click (or press) completes the slide
  std::string complete_type;          // or any object of this type ("Stantion", "Cargo_type")
  std::string value_of;               // or a value of this control reaching IntToFunc
  float IntToFunc = 0;
  bool isMore = false;
  bool isLess = false;
  std::string dim;         // the object the dimming's hole sits on; empty: no dimming
  eng::Vec2 hole{0.12f, 0.16f};  // the hole's size as a share of 1920 × 1080
  bool ShowByEvent = false;
  std::string trigger;     // the track trigger that asks for the slide (with ShowByEvent)
  float frictionTrain = 0;  // the trigger makes the rails this slippery (0: no change)
  bool StopTrain = false;
  bool TimeResume = true;
  bool EndTutorial = false;
  bool DisableAllButtons = true;
  bool EnableButtonToEventOkGo = true;
  bool SetNormalUIpositionAfterClose = false;
  bool click = true;
  float time_to_open = 0;
  float time_to_close = 0;
  eng::Vec2 offset{};      // the run camera's framing while the slide shows
  std::vector<std::string> hide;  // objects hidden while it shows
  std::vector<std::string> show;  // objects shown while it shows
  std::string on_close;    // a scene action run when it closes ("Manipulator.AnimTranslate")

  RH_SAVED_FIELDS(id, scene, message, title, placement, arrow, arrow_angle, complete, complete_type, value_of, IntToFunc,
                  isMore, isLess, dim, hole, ShowByEvent, trigger, frictionTrain, StopTrain, TimeResume, EndTutorial,
                  DisableAllButtons, EnableButtonToEventOkGo, SetNormalUIpositionAfterClose, click, time_to_open,
                  time_to_close, offset, hide, show, on_close)
};

// Controls of a scene the tutorial keeps out of reach while it runs (the store, the crew ...).
struct Tutorial_gate_row {
  std::string scene;
  std::vector<std::string> buttons;
  RH_SAVED_FIELDS(scene, buttons)
};

struct Tutorial_table {
  std::string _comment;
  std::vector<Tutorial_slide_row> slides;
  std::vector<Tutorial_gate_row> gates;
  RH_SAVED_FIELDS(_comment, slides, gates)

  // The installed table (empty until the game installs one).
  static const Tutorial_table& get();
  static void install(const Tutorial_table* table);
  int32_t last_id() const;
};

// Reads <content>/tutorial/slides.json strictly; false (with problems) when it cannot be used.
bool read_tutorial_table(const std::filesystem::path& content_dir, Tutorial_table& out, std::vector<ContentProblem>& problems);
// The table's own rules: known scenes, terms in English and Russian, arrows and placements,
// completion named once, triggers only with ShowByEvent.
void check_tutorial_content(const eng::Localization& texts, const std::filesystem::path& content_dir,
                            std::vector<ContentProblem>& out);

// The scenes, actions and value controls a row may name.
bool tutorial_scene_known(const std::string& scene);
bool tutorial_action_known(const std::string& action);
bool tutorial_value_control_known(const std::string& control);
bool tutorial_type_known(const std::string& type);

}  // namespace rh
