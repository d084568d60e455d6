#pragma once
// The planner: every other station as a row with a toggle; the ticked stations are visited one
// after another, each time going on to the one with the shortest route from the station reached
// last. The combined route is drawn, the camera fitted to it and its stations listed in slots.
// A combined route of more than 10 stations is refused with an alert.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace rh {

class Alert;
class Camera_controller;
class Map_path_finder;
class Stantion;
class Stantion_manager;

class Navigator_item : public eng::Component {
 public:
  eng::Handle<eng::Text> NameStantion;
  eng::Handle<eng::Image> icon1, icon2;
  void setItem(const std::string& name, const std::string& i1, const std::string& i2);
};

class Path_list_ui : public eng::Component {
 public:
  static constexpr size_t kMaxStations = 10;
  static constexpr const char* kTooLongTerm = "Map_path_too_long";

  eng::Handle<Stantion_manager> Stantion_Manager;
  eng::Handle<Map_path_finder> map_Path_Finder;
  // Makes one row under the parent: a child "Name" with a text, and a toggle.
  std::function<eng::GameObject*(eng::GameObject* parent)> prefab_item;
  eng::Handle<eng::GameObject> Content_parent;
  struct Row {
    eng::Handle<Stantion> station;
    float dist = 0;
  };
  std::vector<Row> stantions;  // one per listed station, in row order
  std::vector<Stantion*> path_result;
  std::vector<eng::Handle<Navigator_item>> NavigatorSlots;
  eng::Handle<eng::Text> Title;
  eng::Handle<eng::Image> Icon;
  eng::Handle<Alert> aletr;
  eng::Handle<Camera_controller> cam_controller;
  eng::Handle<eng::GameObject> panel;

  void init(Stantion_manager* sm);
  void instStantionUI(Stantion* st);
  void ToggleChange(bool value);
  void FindePaths();
  std::vector<Stantion*> FindeShortyPath(Stantion* Start, const std::vector<Stantion*>& Finishs);
  std::vector<Stantion*> CheckToggles();
  void NavigatorList(const std::vector<Stantion*>& path);
  void setPath(const std::vector<Stantion*>& path);
  void Show();
  void Cancel();

 private:
  void hideSlots();
};

}  // namespace rh
