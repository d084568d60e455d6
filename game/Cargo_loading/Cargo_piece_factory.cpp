/*
 * Builds the scene object of a cargo piece from its description; the collider and body are added
 * only to physical pieces.
 */
#include "game/Cargo_loading/Cargo_piece_factory.h"

#include <string>

#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "game/Cargo_loading/Cargo_type.h"

namespace rh {

eng::GameObject* make_cargo_piece(eng::World& world, const Cargo_data_sm::Piece& piece, eng::GameObject* parent) {
  eng::GameObject* o = world.create_object("Cargo_" + std::to_string(piece.id_data), parent);
  o->set_tag("Cargo");
  o->set_local_position(piece.position);
  o->set_local_rotation(piece.rotation.z_degrees());
  auto* sr = o->add_component<eng::SpriteRenderer>();
  sr->sprite = piece.templ.path;
  sr->size = {kCargoPieceSize, kCargoPieceSize};
  o->add_component<Cargo_type>()->id_data = piece.id_data;
  if (piece.physics) {
    eng::BoxColliderDef2D box;
    // Slightly smaller than the picture: 1.5 * 0.94 = 1.41 units, so pictures laid edge to edge
    // leave about 0.09 between their colliders.
    box.size = {kCargoPieceSize * 0.94f, kCargoPieceSize * 0.94f};
    o->add_component<eng::BoxCollider2D>(box);
    eng::RigidbodyDef2D body;
    // A weight of zero or less is replaced, so the body gets a small positive mass.
    body.mass = piece.mass > 0 ? piece.mass : 0.0001f;
    o->add_component<eng::Rigidbody2D>(body);
  }
  return o;
}

}  // namespace rh
