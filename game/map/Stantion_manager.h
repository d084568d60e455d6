#pragma once
// The map's controller. When the game state is ready it loads every station's and region's
// state from the saved records, marks the current station, starts the fog and the mission
// board; from then on it keeps the current and the selected station, answers station queries
// for the mission generator and hands a chosen route to the run.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "game/gameplay/Gen_set_region_container.h"

namespace rh {

class Data_manager;
class TD_cheker;
class TransferData;
class Stantion;
class Map_path_finder;
class Map_path_drawer;
class Mission_list;

class Stantion_manager : public eng::Component {
 public:
  eng::Handle<Stantion> current_stantion;
  eng::Handle<Stantion> selected_stantion;
  eng::Handle<eng::GameObject> selector_image, cursor_image;
  float k_distance_stantion = 500;
  float multiple_distance_stantion_without_cargo = 0.5f;
  eng::Handle<Map_path_drawer> Path_Drawer;
  eng::Handle<eng::GameObject> ButtonPath;
  eng::Handle<Map_path_finder> path_finder;
  eng::Color StantionFillSlider0{0.82f, 0.33f, 0.22f, 1};
  eng::Color StantionFillSlider100{0.35f, 0.72f, 0.3f, 1};
  eng::Handle<TD_cheker> transferData_cheker;
  eng::Handle<TransferData> TD;
  eng::Handle<Data_manager> data;
  std::vector<eng::Handle<Stantion>> Stantions;  // empty: every station of the open scene
  eng::Handle<Mission_list> Mission_List;

  // How the hand-off opens the next scene (tests replace it).
  static inline std::function<void(const std::string&)> LoadScene;

  void start() override;
  void update() override;

  void Init(Data_manager& dm);
  void loadDataStantions();
  void loadDataRegions();

  Stantion* findStantion(int id) const;
  Stantion* findStantionById(const std::string& id) const;
  // The map station a route reference ("stations/<id>") names; null when none.
  Stantion* fromRef(const eng::AssetRef& ref) const;
  static Stantion* Contains(const std::vector<Stantion*>& list, const Stantion* st);
  std::vector<Stantion*> getStantionForJump(int count, bool inRegion, bool onlyCraft, bool regionFree);

  void Select_stantion(Stantion* st);
  void set_current_stantion(Stantion* st);
  void set_current_stantion_id(const std::string& id);
  void setAddMission(Stantion* start, Stantion* end);

  // The route button.
  void FindePath();
  void UIButton();
  void goMenuStantion();
  void ClearConnection();

  // The route hand-off.
  void setPath(const std::vector<Stantion*>& stantions, const std::string& PickUp_StantionId);
  void setPathAndLoad(const std::vector<Stantion*>& stantions);
  void SavePathAndLoad(const std::string& scene);
  Gen_set_region_container set_Region_Container(Stantion* stantion, Stantion* Next, int num) const;

  const std::vector<Stantion*>& routePath() const { return path_; }
  std::vector<Stantion*> allStantions() const;
  bool initialised() const { return initialised_; }

 private:
  std::vector<Stantion*> path_;
  eng::Handle<Stantion> AMissionStart, AMissionEnd;
  eng::Connection loaded_;
  bool initialised_ = false;
};

}  // namespace rh
