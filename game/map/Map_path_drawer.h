#pragma once
// Road drawing on the map: the road segments of a route are shown, tinted and given the solid
// or the dotted profile, and the route's stations get their info icons.
#include <vector>

#include "engine/core/object.h"
#include "engine/render/stroke.h"

namespace rh {

class Stantion;
class Stantion_manager;
class SpriteToggle;

// How a road is stroked.
struct Road_profile {
  float width = 0.14f;
  float dash = 0;  // 0: solid
  float gap = 0;
};

// One road between two stations.
class Path_segment : public eng::Component {
 public:
  eng::Handle<Stantion> Start, Finish;
  eng::Handle<eng::StrokeRenderer> spriteShapeController;  // the road's stroke
  Road_profile NormalProfile{0.16f, 0, 0};
  Road_profile pointsProfile{0.13f, 0.16f, 0.12f};

  void awake() override;
  void setProfile(const Road_profile& p);
};

class Map_path_drawer : public eng::Component {
 public:
  static Map_path_drawer* Instance;

  std::vector<eng::Handle<Path_segment>> Roads;
  std::vector<eng::Handle<Stantion>> stantions;  // every map station, filled when the drawer starts
  bool stantionsShow = false;
  eng::Handle<SpriteToggle> toggle_info_stantion;
  eng::Handle<Stantion_manager> Stantion_Manager;

  void awake() override;
  void start() override;
  void on_destroy() override;

  void Active_path(const std::vector<Stantion*>& path, eng::Color roadColor, bool comerce, bool isNormal, bool HideOld);
  void clearInfoStantion(bool permoment);
  void showInfoStantion();
  void toogleShowStantion(bool active);
  void deactiv_Path();
  static bool Equal_road(const Path_segment& road, const Stantion* st1, const Stantion* st2);
  bool check_in_roads(const Stantion* Start, const Stantion* Finish);

 private:
  void fillStantions();
  static void showIcon(Stantion& st);
};

}  // namespace rh
