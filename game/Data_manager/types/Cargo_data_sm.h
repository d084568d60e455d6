#pragma once
// One kind of cargo.
#include <string>

#include "engine/core/math.h"
#include "engine/core/saved_text.h"
#include "game/Cargo_loading/cagro_type.h"

namespace rh {

struct Cargo_data_sm {
  std::string name = "НАЗВАНИЕ";
  std::string description = "ОПИСАНИЕ";
  int32_t id = 0;  // position in the list
  eng::AssetRef icon;
  eng::AssetRef iconTemplate;  // icon object of the station menu and the add-on offer
  float weight = 0;            // mass of a physical piece
  float k_silver = 0;
  float k_gold = 0;
  float k_reputation = 0;
  eng::AssetRef pieceTemplate;                  // piece with physics
  eng::AssetRef pieceTemplate_without_physics;  // piece without physics
  cagro_type type = cagro_type::bulk;
  int32_t timeToNormalLoad = 120;  // loading seconds for a share of 1

  RH_SAVED_FIELDS(name, description, id, icon, iconTemplate, weight, k_silver, k_gold, k_reputation, pieceTemplate,
                  pieceTemplate_without_physics, type, timeToNormalLoad)
  bool operator==(const Cargo_data_sm&) const = default;

  // "Cargo_<id>_name", else `name`.
  std::string getName() const;

  // What Instantiate makes: the template to copy, the pose, the cargo id of the piece and,
  // with physics, the mass of its body. The scene side creates the object from it.
  struct Piece {
    eng::AssetRef templ;
    int32_t id_data = 0;
    eng::Vec3 position;
    eng::Quat rotation;
    bool physics = false;
    float mass = 0;  // set on the piece's rigid body when `physics`
  };
  Piece Instantiate(int32_t id_data, eng::Vec3 position, eng::Quat rotation, bool Physics) const;
};

}  // namespace rh
