#pragma once
// One station: design data and the player's progress on its factory (saved).
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/saved_text.h"
#include "game/map/Map_enums.h"

namespace rh {

struct Stantion_data_sm {
  std::string name = "НАЗВАНИЕ";
  std::string description = "ОПИСАНИЕ";
  std::string FabricName = "Название производства не назначено";
  std::string ResourceName = "Название ресурса не назначено";
  std::string id = "id станции";  // text key of the station on the map
  int32_t id_data = -1;           // position in the list
  Stantion_type type = Stantion_type::bulk;
  int32_t region = 0;
  eng::AssetRef iconBuildBroken;
  eng::AssetRef iconBuildNormal;
  int32_t employer = 0;
  float progress = 0;  // 0 .. maxStantionProgress
  std::vector<int32_t> id_cargo_import;
  std::vector<int32_t> id_cargo_export;
  // Where the map shows the station (map units; a leg's track length is its straight map
  // distance times the map's k_distance_stantion) and its road links: the id_data of every
  // station one road leads to from here. Links are one-way; a two-way road is listed at both ends.
  eng::Vec2 map_position;
  std::vector<int32_t> stantion_connected;

  RH_SAVED_FIELDS(name, description, FabricName, ResourceName, id, id_data, type, region, iconBuildBroken,
                  iconBuildNormal, employer, progress, id_cargo_import, id_cargo_export, map_position,
                  stantion_connected)
  bool operator==(const Stantion_data_sm&) const = default;

  // "Stantion_<id_data>_name" / "_description" / "_fabric" / "_resource", else the own text.
  std::string getName() const;
  std::string getDescription() const;
  std::string getFabricName() const;
  std::string getResourcesName() const;

  void setParams(const Stantion_data_sm& saved);
  // progress + p clamped to 0 .. maxStantionProgress; NaN changes nothing.
  void addProgress(float p);
  bool isImportCargo(int32_t id_cargo) const;
  bool isExportCargo(int32_t id_cargo) const;
  // A cargo id drawn from the pairs (an import of this station, an equal id of `exports`), so
  // repeated ids weigh more; -1 when there is none.
  int32_t returnCargoTransfer(const std::vector<int32_t>& exports) const;
};

}  // namespace rh
