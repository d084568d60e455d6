#pragma once
// A UI graphic that builds its own mesh: a list of vertices (local units, y up, measured from
// the lower-left corner of the element's rectangle), one colour per vertex and triangle
// indices. A subclass fills the mesh in populate_mesh, which runs only when the graphic is
// marked dirty (set_dirty) or its rectangle changed size; drawing reuses the built mesh and
// sends it in one DrawList::triangles call (flat colour, tinted like every graphic).
//
// Triangles with an index out of range or a non-finite vertex are never drawn.
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace eng {

struct UiMesh {
  std::vector<Vec2> vertices;
  std::vector<Color> colors;  // one per vertex; missing ones draw in the graphic's colour
  std::vector<int> indices;   // three per triangle

  void clear() {
    vertices.clear();
    colors.clear();
    indices.clear();
  }
  // Adds a vertex and returns its index.
  int add_vertex(Vec2 p, Color c) {
    vertices.push_back(p);
    colors.push_back(c);
    return int(vertices.size()) - 1;
  }
  void add_triangle(int a, int b, int c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
  }
};

class MeshGraphic : public Graphic {
 public:
  MeshGraphic() { raycast_target = false; }

  // The mesh is built again before it is next used.
  void set_dirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }
  // The current mesh, built first when dirty.
  const UiMesh& mesh();
  // The rectangle's size the mesh was last built for.
  Vec2 built_size() const { return built_size_; }

  void draw(UiDraw& d) override;

 protected:
  // Fills `m` (cleared before the call) for a rectangle of `size` local units.
  virtual void populate_mesh(UiMesh& m, Vec2 size) = 0;

 private:
  void rebuild();

  UiMesh mesh_;
  bool dirty_ = true;
  Vec2 built_size_{-1, -1};
  std::vector<SDL_Vertex> frame_vertices_;
  std::vector<int> frame_indices_;
  std::vector<char> ok_;
};

}  // namespace eng
