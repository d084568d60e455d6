#pragma once
// The garage line-up: one display locomotive per record standing in a row, one shown at a time
// under the line-up camera; and the new-train timer that opens the next locomotive once the
// last owned one is fully upgraded.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/Data_manager/types/DateTime.h"

namespace rh {

class Data_manager;
class TransferData;
class TD_cheker;
class Menu;
class Train_color;
class NewTrainTimer;
class Train_controller;
struct Train_data_sm;

// Glides the line-up so that the followed entry stands in the middle (the garage's follow
// camera: it moves the row, not the view).
class Lineup_camera : public eng::Component {
 public:
  eng::Handle<eng::GameObject> row;     // the object the entries stand under
  eng::Handle<eng::GameObject> Follow;  // the entry followed
  float smooth = 8;                     // 1/s
  // Jumps the view so that x (an entry position) is in the middle; it then glides to Follow.
  void force(float x);
  void late_update() override;
};

class Select_locomotive : public eng::Component {
 public:
  static Select_locomotive* Instance;

  eng::Color NotAvailableColor{0.25f, 0.27f, 0.32f, 1};
  eng::Handle<eng::GameObject> parent;
  eng::Vec3 delta_X{960, 0, 0};
  int32_t Selected = 0;
  eng::Handle<Lineup_camera> CineCamera;
  eng::Handle<eng::GameObject> Attention;
  eng::Handle<NewTrainTimer> newTrainTimer;
  std::vector<eng::Handle<eng::GameObject>> trains;
  std::vector<int32_t> trains_id;
  eng::Handle<Train_color> train_Color;
  eng::Handle<Menu> menu;
  TD_cheker* transferData_cheker = nullptr;
  TransferData* transferData = nullptr;
  Data_manager* data_Manager = nullptr;
  eng::Handle<Train_controller> Last_controller;
  int32_t id_train_for_open = -1;
  int32_t QueryIDTrain = -1;
  eng::Vec3 newPos{};

  // Builds one entry of a locomotive record under `parent`: an object holding the record's
  // display locomotive (its Train_controller switched off, no bodies); nullptr when it has none.
  std::function<eng::GameObject*(eng::GameObject* parent, const Train_data_sm& record)> makeModel;

  void start() override;
  void on_destroy() override;
  void Init(Data_manager& dm);
  void respawnTrains(int id_select);
  void selectTrainReswan(int id);
  void selectTrainId(int id, bool anim);
  void selectTrain(int i, bool anim);
  void Left();
  void Right();
  void ChangeTrain(int plus);
  int getIdTrainSelected() const;
  // The display locomotive of the entry shown.
  Train_controller* GetTrain_Controller() const;

 private:
  void hideAll();
  eng::Routine Watchdog();
  eng::ScopedConnection loaded_, opened_;
};

class NewTrainTimer : public eng::Component {
 public:
  eng::Handle<eng::Text> time_text;
  int32_t minutesToOpen = 50;
  int32_t minutesToOpenAds = 1;
  int32_t goldCountTimer = 50;
  eng::Handle<eng::GameObject> panel;
  eng::Handle<eng::Button> ADSButton, GoldButton;
  eng::Handle<Select_locomotive> Select_Locomotive;
  eng::Event<int> onTrainOpen;
  DateTime timeToOpen;
  int64_t tmpTimerSeconds = 0;  // remaining time last computed
  Data_manager* data = nullptr;
  eng::RoutineHandle OneSecondUpdateTimerCor;

  void start() override;
  void StartTimer();
  void Open();
  void Close();
  void goldOpenTrain();
  void ADSOpenTrain();
  void openTrainNow();
  // Remaining time as total minutes and seconds, two digits each at least ("07:05", "65:00").
  static std::string format(int64_t seconds);

 private:
  void setButtons();
  eng::Routine OneSecondUpdateTimer();
};

}  // namespace rh
