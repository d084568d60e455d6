#pragma once
// The loading side of a train car: what the cargo yard drives while the car stands at the
// loader. Its doors open and close by the kind of the car's record; liquid and small-bulk cars
// show one load zone at a time, never one of the recently shown; the other kinds show the
// next free slots as blinking green ghosts (or their single cargo zone); each landed piece
// fills the first hidden slot and books its weight with the yard.
//
// The car component holds one of these beside its run side; the fields keep the names of the
// car's template.
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/Cargo_loading/cagro_type.h"

namespace eng {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace eng

namespace rh {

class Cargo_save_trigger;
class Cargo_weight_book;
class Data_manager;

struct TrainCar_loading {
  struct cargo_place {
    eng::Handle<eng::SpriteRenderer> spriteRenderer;
    eng::Handle<eng::GameObject> ghost;
  };

  std::vector<eng::Handle<eng::GameObject>> Door;
  std::vector<eng::Handle<eng::GameObject>> LoadZone;
  eng::Handle<eng::GameObject> CargoZone;
  eng::Handle<eng::GameObject> CargoLoadedSprite;
  cagro_type type = cagro_type::bulk;
  eng::Handle<Cargo_save_trigger> cargo_Save_Trigger;
  eng::Handle<eng::GameObject> cargo_tr;
  int countCargo = 0;
  std::vector<eng::Handle<eng::GameObject>> lastLoadZone;
  std::vector<cargo_place> places;
  eng::Handle<eng::GameObject> current_cargo_go;
  int countDraw = 1;
  int countDrawMax = 1;

  void hideLoadZone();
  // Hides every zone and shows a random one not shown recently (the history keeps at most
  // half of the zones). A car without zones does nothing.
  void ChangeLoadZone();
  // Doors by the cargo kind of car record `id_data`; an unknown id logs and moves no door.
  void openDoor(const Data_manager* data, int id_data);
  // Hides the zones and closes the doors; `callback` after the last door, or on the next tween
  // update for a car without doors.
  void closeDoor(const Data_manager* data, int id_data, eng::GameObject* car, std::function<void()> callback);
  void DrawCargoPlace();
  // Fills hidden slots with the landed bodies (one each, while bodies are left; each body's mass
  // booked and its object destroyed), or without bodies the first hidden slot with `mass`; then
  // the ghosts are drawn anew.
  void cargoPlace(std::vector<eng::Handle<eng::Rigidbody2D>>* bodies, float mass, Cargo_weight_book* yard);
  // Distance to the cargo zone, else to the nearest ghost; infinity without either.
  float getMinPlaceDistance(eng::Vec3 point) const;
  // Shows the last `count` slots of the trigger's list (cut to the slots, logged) and gives the
  // mass of the car: `emptyMass` + count × `pieceWeight`.
  float setCargo(int count, float emptyMass, float pieceWeight);

 private:
  std::vector<eng::GameObject*> slots() const;
  void clearGhosts();
};

// The cargo kind of car record `id_data`, or nothing (logged) for an unknown id.
bool car_record_kind(const Data_manager* data, int id_data, cagro_type& out);

}  // namespace rh
