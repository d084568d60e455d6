#pragma once
// The cargo yard: at the start of the loading it picks the cargo (the main mission's, or the
// add-on's when the main one is on the train), how much of it, the car and the loader form,
// and how long each car may take. Then it delivers by the cargo's kind: bulk pieces drop from
// the open bucket every 0.1 s, a gripper group slides into the yard whenever the last one is
// gone, liquid and small bulk flow straight into the car every 0.3 s while the hose or chute
// pours.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/Cargo_loading/Cargo_yard_settings.h"
#include "game/Cargo_loading/cagro_type.h"
#include "game/Data_manager/types/Mission_data_sm.h"

namespace eng {
class Rigidbody2D;
class Text;
}  // namespace eng

namespace rh {

class Cargo_loading_driver;
struct Cargo_data_sm;
class Data_manager;
class Manipulator;
class ParticleCargoBulk;
class TD_cheker;
class TransferData;

class Spawn_place : public eng::Component {
 public:
  // Makes one physical piece of cargo `id_cargo` at a local pose under `parent` (the scene
  // sets it to the piece factory with the yard's collider shapes).
  using PieceMaker = std::function<eng::GameObject*(int32_t id_cargo, eng::Vec3 position, float rotation,
                                                    eng::GameObject* parent)>;

  eng::Handle<TD_cheker> transferData_cheker;
  eng::Handle<eng::GameObject> spawnPlace_start, spawnPlace_finish, bulk_spawn;
  std::vector<Yard_row> rows;  // the yard's table (data/scenes/cargo_manipulator.json)
  eng::Handle<ParticleCargoBulk> smallBulkParticle;
  float all_weight = 0;
  float oneVagon_weight = 0;
  float requested_weight = 2;
  eng::Handle<Cargo_loading_driver> Train_Car_Manager;
  eng::Handle<eng::Text> CargoName_t, RequestCargo_t;
  eng::Handle<Manipulator> manipulator;
  eng::Handle<eng::GameObject> tr;  // the current gripper group
  Mission_data_sm mission_Data;
  int32_t Id_cargo = -1;
  eng::Handle<TransferData> transferData;
  eng::Handle<Data_manager> data;
  std::vector<eng::Handle<eng::Rigidbody2D>> cargos;
  bool isMove = false;
  int32_t AllCountCargo = 0;
  int32_t allCountCargoPlaces = 0;
  int32_t countCargo = 0;
  PieceMaker makePiece;
  int cargoLayer = 11;  // gripper pieces go to this physics layer in the yard

  void start() override;
  void Init(Data_manager& dm);
  void spawnCargo();

  // The chosen row (row 0 before Init or when the table is empty: none).
  const Yard_row* currentRow() const;
  std::string getCargoSprite() const;
  float GetWeightCargo() const;
  float getCargoPercent() const;
  int32_t getTimeCargo() const;
  bool isReadySpawn() const;

  // "12.5т": a weight in units of 10 t, shown in tonnes to one decimal.
  static std::string weightText(float weight);

 private:
  const Cargo_data_sm* cargo() const;
  void spawnBulk();
  void spawnGroup();
  void pour();
  eng::Routine bulkRoutine();
  eng::Routine gripperRoutine();
  eng::Routine pourRoutine();
  eng::Routine slideIn(eng::Handle<eng::GameObject> group, std::vector<eng::Handle<eng::Rigidbody2D>> bodies);
  bool waitsForCargo() const;
  eng::Connection loaded_;
  eng::Handle<eng::GameObject> groupStart_;  // spawnPlace_start as the scene set it
};

}  // namespace rh
