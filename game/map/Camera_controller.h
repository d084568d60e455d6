#pragma once
// The map camera. A follow camera (Map_follow_camera: a lens size and a followed target) drives
// the map's screen camera; Camera_controller moves the target with the mouse or one finger,
// zooms with the wheel or two fingers around the pointer, selects a tapped station, fits the
// view to a rectangle, narrows it while the mission board is open and renders the route picture.
#include <map>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "engine/ui/canvas.h"

namespace rh {

class Stantion_manager;
class Mission_list;

// The follow camera of the map: the screen camera takes the target's x and y (inside `limits`)
// and the lens size every frame, through the engine's follow rig on the camera when it has one
// (rigid: the map camera never lags behind a drag).
class Map_follow_camera : public eng::Component {
 public:
  eng::Handle<eng::Camera> camera;
  eng::Handle<eng::FollowCamera> rig;
  eng::Handle<eng::GameObject> target;
  float OrthographicSize = 6;
  eng::Rect limits{0, 0, 0, 0};  // the map picture: the view stays inside it where it can; empty: anywhere

  void apply();
  void late_update() override { apply(); }
};

class Camera_controller : public eng::Component {
 public:
  eng::Handle<Stantion_manager> Stantion_Manager;
  float Mouse_scroll_sensitive = 1;
  eng::Vec2 MinMaxOrtographicSize{2.5f, 12};
  eng::Handle<Map_follow_camera> Cm_cam;
  eng::Handle<eng::Camera> RCam;
  eng::Handle<eng::Camera> AddMissionCamera;
  eng::Handle<eng::GameObject> target_cam;
  float MissionPanelWidth = 0;  // the board's width in canvas units
  eng::Handle<eng::Canvas> canvas;
  eng::Handle<Mission_list> mission_List;
  eng::Vec2 pathRenderTexture{640, 360};
  bool isUi = false;

  // The route picture's name.
  static constexpr const char* kRoutePicture = "memory:route_picture";

  void start() override;
  void update() override;

  void scaleCamera(bool hide);
  void setRectCamera(float lu_x, float lu_y, float rd_x, float rd_y);
  void zoom(float increment, float x, float y);
  bool IsPointerOverUIElement();
  void Touches();
  void Mouse();
  void rayToStantion(eng::GameObject* hit);
  void setTextureRender();

 private:
  void tapAt(eng::Vec2 screen);
  eng::Vec3 touchStart{};
  struct Finger {
    eng::Vec2 last;
    bool fresh = true;
  };
  std::map<int, Finger> fingers_;
};

}  // namespace rh
