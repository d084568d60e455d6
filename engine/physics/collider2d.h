#pragma once
// 2D colliders: the shapes of bodies. A collider belongs to the nearest enabled Rigidbody2D
// on its object or up its hierarchy; without one it is static, on a Box2D body of its own at
// its object's place (moving the object moves it).
//
// Shapes are given in the collider object's local space and take its whole world transform
// relative to the body: offset, scale (also negative, mirrored), rotation, the place of a child
// object. That transform is read when the shapes are built: when the collider is enabled or
// changed, when its body's object is scaled, and on refresh().
//
// A trigger (is_trigger) reports overlaps through on_trigger_* and pushes nothing; it does
// not add to its body's mass. Disabling a collider ends its contacts (exit calls).
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/physics_types.h"

class b2Body;
class b2Fixture;
class b2Shape;
struct b2Vec2;

namespace eng {

class PhysicsWorld2D;
namespace detail {
class Box2DListeners;
}

// A 2D affine map (x' = a x + c y + tx, y' = b x + d y + ty).
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  float det() const { return a * d - b * c; }
};

struct ColliderDef2D {
  Vec2 offset;
  bool is_trigger = false;
  std::shared_ptr<PhysicsMaterial2D> material;  // nullptr: friction 0.4, bounciness 0
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  Vec2 offset() const { return def_.offset; }
  void set_offset(Vec2 offset);
  bool is_trigger() const { return def_.is_trigger; }
  void set_is_trigger(bool on);
  const std::shared_ptr<PhysicsMaterial2D>& shared_material() const { return def_.material; }
  void set_shared_material(std::shared_ptr<PhysicsMaterial2D> material);
  float friction() const;
  float bounciness() const;

  // The body this collider belongs to (nullptr: static, on its own Box2D body).
  Rigidbody2D* attached_rigidbody() const;
  // Builds the shapes again from the current transforms.
  void refresh();

  bool is_touching(const Collider2D& other) const;
  // The world box around its shapes ({} while it has none).
  Rect bounds() const;
  bool overlap_point(Vec2 world_point) const;
  // Fixtures now in the world (polygon pieces, chains), made now when still pending.
  const std::vector<b2Fixture*>& fixtures() const;

  void on_enable() override;
  void on_disable() override;

 protected:
  explicit Collider2D(const ColliderDef2D& def) : def_(def) {}
  // Adds the Box2D shapes, `to_body` taking the collider object's local points into the
  // frame of the body the fixtures go on.
  virtual void make_shapes(const Affine2D& to_body, std::vector<std::unique_ptr<b2Shape>>& out) const = 0;
  // Marks the shapes for building again.
  void shape_changed();
  // Called after the fixtures were made (edges join their neighbours here).
  virtual void fixtures_made() {}
  virtual void fixtures_removed() {}
  b2Body* b2_body_of_fixtures() const { return body_; }
  PhysicsWorld2D* physics() const { return physics_; }

  ColliderDef2D def_;

 private:
  friend class PhysicsWorld2D;
  friend class Rigidbody2D;
  friend class EdgeCollider2D;
  friend class detail::Box2DListeners;

  void build(PhysicsWorld2D& physics);  // called by the world's sync
  void remove_fixtures();
  void apply_material();
  bool collider_of_fixture_is(const b2Fixture* f) const;

  PhysicsWorld2D* physics_ = nullptr;
  Rigidbody2D* rigidbody_ = nullptr;  // the body the fixtures are on
  b2Body* body_ = nullptr;            // its Box2D body, or the own static one
  bool own_body_ = false;
  std::vector<b2Fixture*> fixtures_;
  bool pending_ = false;
  int index_ = -1;                // place in the world's collider list
  int built_layer_ = 0;           // the object's layer the fixtures were filtered with
  bool is_edge_ = false;
  uint64_t material_version_ = 0;
  const PhysicsMaterial2D* applied_material_ = nullptr;
  uint64_t written_stamp_ = 0;    // own static body: the object's stamp when placed
  Vec3 built_scale_{1, 1, 1};     // own static body: the object's scale when built
};

struct BoxColliderDef2D : ColliderDef2D {
  Vec2 size{1, 1};
};

class BoxCollider2D : public Collider2D {
 public:
  explicit BoxCollider2D(const BoxColliderDef2D& def = {});
  Vec2 size() const { return size_; }
  void set_size(Vec2 size);

 protected:
  void make_shapes(const Affine2D& to_body, std::vector<std::unique_ptr<b2Shape>>& out) const override;

 private:
  Vec2 size_;
};

struct CircleColliderDef2D : ColliderDef2D {
  float radius = 0.5f;
};

// The radius scales with the larger of the object's two scale factors.
class CircleCollider2D : public Collider2D {
 public:
  explicit CircleCollider2D(const CircleColliderDef2D& def = {});
  float radius() const { return radius_; }
  void set_radius(float radius);

 protected:
  void make_shapes(const Affine2D& to_body, std::vector<std::unique_ptr<b2Shape>>& out) const override;

 private:
  float radius_;
};

struct PolygonColliderDef2D : ColliderDef2D {
  std::vector<Vec2> points;  // one outline, either winding, convex or not
};

// A simple outline of any shape. Box2D takes only convex polygons of at most 8 vertices: the
// outline is split into such pieces (ear clipping, then merging neighbours while the union
// stays convex and small enough), each a fixture of the same collider.
class PolygonCollider2D : public Collider2D {
 public:
  explicit PolygonCollider2D(const PolygonColliderDef2D& def = {});
  const std::vector<Vec2>& points() const { return points_; }
  void set_points(std::vector<Vec2> points);
  // The convex pieces the outline was split into (local space).
  const std::vector<std::vector<Vec2>>& pieces() const { return pieces_; }

 protected:
  void make_shapes(const Affine2D& to_body, std::vector<std::unique_ptr<b2Shape>>& out) const override;

 private:
  std::vector<Vec2> points_;
  std::vector<std::vector<Vec2>> pieces_;
};

struct EdgeColliderDef2D : ColliderDef2D {
  std::vector<Vec2> points;  // a polyline, at least two points
  // The point before the first / after the last, when the line goes on beyond them.
  std::optional<Vec2> adjacent_start;
  std::optional<Vec2> adjacent_end;
};

// A polyline, solid from both sides whatever the order of its points. Box2D chains collide
// from one side only (the right of their direction: a line drawn left to right is solid only
// underneath), so each line is two chains, one per direction; a chain's ghost vertices let a
// body slide over the joints between its segments without catching on them.
//
// Static lines laid one after another join the same way: when an end of this line lies on an
// end of another static edge collider (within 0.01 units), each takes the other's neighbouring
// point as its ghost vertex, so a wheel rolls from one onto the next without a bump. Without a
// neighbour or an adjacent point, an end is continued straight.
class EdgeCollider2D : public Collider2D {
 public:
  static constexpr float kJoinTolerance = 0.01f;

  explicit EdgeCollider2D(const EdgeColliderDef2D& def = {});
  const std::vector<Vec2>& points() const { return points_; }
  void set_points(std::vector<Vec2> points);
  void set_adjacent_start(std::optional<Vec2> p);
  void set_adjacent_end(std::optional<Vec2> p);
  int point_count() const { return int(points_.size()); }
  // The line's ends in the world, as last built.
  Vec2 world_start() const { return world_start_; }
  Vec2 world_end() const { return world_end_; }

 protected:
  void make_shapes(const Affine2D& to_body, std::vector<std::unique_ptr<b2Shape>>& out) const override;
  void fixtures_made() override;
  void fixtures_removed() override;

 private:
  friend class PhysicsWorld2D;
  friend class detail::Box2DListeners;
  // Whether `chain` (one of the two) is the one whose solid side faces a world point: the
  // side of the segment nearest to it.
  bool faces(const b2Fixture* chain, const b2Vec2& world_point) const;
  // Sets the ghost vertex beyond the start or the end (world space) on the live chains.
  void set_ghost(bool at_start, Vec2 world_ghost);

  std::vector<Vec2> points_;
  std::optional<Vec2> adjacent_start_, adjacent_end_;
  // World ends and the points next to them, for joining neighbours.
  Vec2 world_start_, world_second_, world_end_, world_before_end_;
  bool joinable_ = false;
  int x_order_ = 0;  // +1 / −1: the built points run strictly right / left (a height line)
};

}  // namespace eng
