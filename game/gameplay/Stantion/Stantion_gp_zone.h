#pragma once
// The trigger area of one station: the only place where the run reacts to stations. When the
// player's locomotive body enters, the zone shows the station menu's object and the route bar's
// station panel and, by what the station is for the running mission, stops the train by autopilot
// for loading, finishes the mission, or offers the add-on cargo. When it leaves, the menu closes
// (which cuts the route at this station and saves). The zone also uncouples a tow locomotive 50
// units after it entered from the left.
//
// Entry, in order: 1 the tow check (every body), 2 the guards (tag "Train_body", the zone's
// locomotive initialised, its Train_rb, not a tow), 3 camera to the front, 4 show, 5 stop without
// route or hand-off record, 6 mission start not loaded: stop to load, 7 last station: stop to
// finish, 8 add-on start (main loaded, add-on not): the offer or, with auto-load, the cars,
// 9 otherwise nothing more.
//
// Every index read here is checked: a station id_data outside the game state's list, a mission
// start below 0, an unknown cargo are skipped with a log line.
#include <functional>
#include <optional>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/map/Stantion_data.h"

namespace eng {
class Collider2D;
}

namespace rh {

class Data_manager;
struct Stantion_data_sm;
class Map_track_slider;
class Stantion_ui;
class TD_cheker;
class TransferData;
class Train_controller;

class Stantion_gp_zone : public eng::Component {
 public:
  // The scene's tow service as the zones see it: the tow sets these when it is built. One
  // callback object serves every zone.
  struct Tow_calls {
    std::function<void()> ButtonDeactive;
    std::function<void(bool)> DisconectAndAway;
  };
  static Tow_calls& tow();

  eng::Handle<Stantion_ui> UI;
  eng::Handle<eng::GameObject> UI_GO;
  eng::Handle<Map_track_slider> Map_Track_Slider;
  std::optional<Stantion_data> data, next_data, prev_data;
  TD_cheker* transferData_cheker = nullptr;
  TransferData* transferData = nullptr;
  Data_manager* data_Manager = nullptr;
  eng::Handle<Train_controller> Train;

  void awake() override;
  void Init(Data_manager& dm);

  void on_trigger_enter(eng::Collider2D& other) override;
  void on_trigger_exit(eng::Collider2D& other) override;

  // Entry step 1 for a locomotive `loco` whose body stands at x `bodyX`.
  void towCheck(Train_controller* loco, float bodyX);
  // Entry steps 3 to 9 for the player's locomotive (after the guards).
  void trainEntered();
  // The exit steps for the player's locomotive.
  void trainLeft();
  void Save();

  // The station's record in the game state, or none (logged) for an id outside the list.
  const Stantion_data_sm* stationRecord() const;

 private:
  bool isPlayerBody(eng::Collider2D& other) const;
  void show();
  void stopToLoad();
  void stopToFinish();
  void coupleCargo(int32_t cargoId, float fraction, bool addon);
  float zoneX() const;
  eng::ScopedConnection loaded_;
};

}  // namespace rh
