#pragma once
// The map's stations and regions. A Stantion is one station on the region map (placed at its
// record's map_position; world unit = map unit) with its road links, info panel and selection
// pulse; a Region groups stations, carries the track settings of its landscape and shows its
// progress overlay and lock.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/Utils.h"
#include "game/gameplay/Barrier_percent.h"
#include "game/map/Map_enums.h"
#include "game/map/Stantion_data.h"
#include "game/map/WeatherSetting.h"

namespace rh {

class Data_manager;
class Region;

class Stantion : public eng::Component, public StationPosition {
 public:
  std::string NameStantion;
  std::string description;
  float progressBuild = 0;
  eng::Handle<eng::SpriteRenderer> Build;  // the factory building
  eng::Handle<Region> region;
  eng::Handle<Region> region_Type;  // whose track settings a leg arriving here uses
  Stantion_type type = Stantion_type::bulk;
  std::string id;
  int32_t id_data = -1;
  std::vector<eng::Handle<Stantion>> stantion_connected;  // one-way road links (an empty handle: a missing link)
  eng::Handle<eng::GameObject> canvas;                    // the info panel
  eng::Handle<eng::Slider> slider;
  eng::Handle<eng::Image> FillSlider;
  eng::Handle<eng::Text> nameStantion_text;
  eng::Handle<eng::Image> icon;
  std::string normalIcon, comerceIcon, nonComerceIcon;
  int32_t state = 0;  // info icon: 0 normal, 1 commerce route, 2 non-commerce route
  int32_t StantionToHere = 0;
  float AllDistance = 0;
  float AminPercentScale = 0.5f;
  float Duration = 0.1f;
  std::vector<eng::Handle<eng::GameObject>> transformForAmination;
  std::vector<eng::Vec3> oldScale;

  void awake() override;
  void on_destroy() override;

  Stantion_data GetStantion_Data() const;
  int getMineId() const { return id_data; }
  // The selection pulse.
  void Animation();
  // The station's reference in a mission's route ("stations/<id>").
  eng::AssetRef ref() const { return eng::AssetRef{"stations/" + id, 0}; }
  // The region is open (a station without a region counts as open).
  bool inOpenRegion() const;

  eng::Vec3 station_world_position() const override { return position_; }
  // Where the station stands (cached when it wakes: map stations do not move).
  eng::Vec3 mapPosition() const { return position_; }
  void refreshPosition() { position_ = game_object().position(); }

 private:
  std::vector<eng::TweenRef> pulses_;
  eng::Vec3 position_{};
};

class Region : public eng::Component {
 public:
  std::string NameRegion;
  int32_t id_data = -1;  // negative: takes nothing from the save
  Region_type type = Region_type::Forest;
  eng::Handle<eng::GameObject> ProgressMaskGo;
  eng::Handle<eng::SpriteRenderer> ProgressMaskMaterial;  // the overlay, tinted by progress
  eng::Color progress0{0.8f, 0.3f, 0.2f, 0.35f};
  eng::Color progress100{0.3f, 0.8f, 0.35f, 0.35f};
  eng::Handle<eng::GameObject> Locker;
  float progress = 0;
  eng::Handle<eng::Text> percent;
  bool isActive = true;
  float max_height = -1;
  std::vector<Barrier_percent> Barrier_percents = std::vector<Barrier_percent>(3);
  float temereature = 30;
  std::vector<WeatherSetting> WeatherSettings = std::vector<WeatherSetting>(1);
  eng::Handle<Data_manager> data;
  std::vector<eng::Handle<Stantion>> stantions;
  // Every object shown with the region's stations (their labels live on the map's canvas).
  std::vector<eng::Handle<eng::GameObject>> shownWith;

  void Init(Data_manager& dm);
  void getDataFromBase();
  void setActive(bool active);
  void calcProgress();
  // "37.2%": one decimal, half to even, a point as separator.
  static std::string progressText(float progress);
};

// 8-bit interpolation of the build bar's fill colour (channels truncated to whole numbers).
eng::Color lerpColor8(eng::Color a, eng::Color b, float t);

}  // namespace rh
