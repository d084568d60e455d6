#pragma once
// Makes the scene object of a cargo piece from what Cargo_data_sm::Instantiate describes: a
// picture of the cargo's piece template, its Cargo_type (the cargo id, tag "Cargo") and, for a
// physical piece, a box collider and a body of the cargo's weight. The pose is local to
// `parent` (none: the world).
#include "engine/core/world.h"
#include "game/Data_manager/types/Cargo_data_sm.h"

namespace rh {

// World units of a piece's side (the 48-pixel piece pictures at 32 pixels a unit).
inline constexpr float kCargoPieceSize = 1.5f;

eng::GameObject* make_cargo_piece(eng::World& world, const Cargo_data_sm::Piece& piece, eng::GameObject* parent);

}  // namespace rh
