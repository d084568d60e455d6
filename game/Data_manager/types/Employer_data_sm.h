#pragma once
// One employer: who offers missions, with which cargos and offer texts, and the player's
// reputation with them (saved).
#include <string>
#include <vector>

#include "engine/core/saved_text.h"

namespace rh {

struct Employer_data_sm {
  std::string name = "ИМЯ";
  std::string description = "ОПИСАНИЕ";
  int32_t id = 0;  // position in the list
  eng::AssetRef icon;
  std::string industry = "ОТРАСЛЬ";
  std::string product = "ПРОИСЗВОДСТВО";
  std::vector<int32_t> cargos;
  float reputation = 0;
  std::vector<std::string> commerce_inRegion_texts;
  std::vector<std::string> NonCommerce_inRegion_texts;
  std::vector<std::string> commerce_OutRegion_texts;
  std::vector<std::string> NonCommerce_OutRegion_texts;
  std::vector<std::string> addMission_texts;

  RH_SAVED_FIELDS(name, description, id, icon, industry, product, cargos, reputation, commerce_inRegion_texts,
                  NonCommerce_inRegion_texts, commerce_OutRegion_texts, NonCommerce_OutRegion_texts, addMission_texts)
  bool operator==(const Employer_data_sm&) const = default;

  // "Emplayer_<id>_name", else `name`.
  std::string getName() const;
  // Adds reputation without bound (a non-finite amount is refused).
  void addReputation(float rep);
  // Load merge.
  void setParams(float rep);
  // Reward factor: reputation 0..1000 mapped onto the table's minMaxKReputation.
  float getK() const;
  // A random offer text of the set the flags choose; "НЕТ ЗАПИСИ" when that set is empty.
  std::string getDialog(bool commerce, bool inRegion) const;
  std::string getAddDialog() const;

 private:
  std::string pick_text(const std::vector<std::string>& texts, const char* code) const;
};

}  // namespace rh
