/*
 * Builds plain values from a cargo record: a localized name and a piece description, with no scene
 * object created here.
 */
#include "game/Data_manager/types/Cargo_data_sm.h"

#include <fmt/format.h>

#include "engine/localization/localization.h"

namespace rh {

std::string Cargo_data_sm::getName() const {
  return eng::localization().text_or(fmt::format("Cargo_{}_name", id), name);
}

Cargo_data_sm::Piece Cargo_data_sm::Instantiate(int32_t id_data, eng::Vec3 position, eng::Quat rotation,
                                                bool Physics) const {
  Piece p;
  p.templ = Physics ? pieceTemplate : pieceTemplate_without_physics;
  // This is the caller's argument, not the record's own id; the two are not compared.
  p.id_data = id_data;
  p.position = position;
  p.rotation = rotation;
  p.physics = Physics;
  p.mass = Physics ? weight : 0.0f;
  return p;
}

}  // namespace rh
