#pragma once
// Triangle meshes as a renderer uploads them: positions, normals and texture coordinates a vertex,
// three indices a triangle (drawn from both sides: the winding is not kept consistent). The shapes
// the view builds its machines, buildings and trees from are unit shapes, scaled by the draw
// item's matrix.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math/matrix4x4.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace engine {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
};

struct TriangleMesh {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;

  std::size_t triangle_count() const { return indices.size() / 3; }
  // Appends `other` moved by `transform` (normals turned with it and renormalised).
  void Append(const TriangleMesh& other, const Matrix4x4& transform);
};

// A cube of edge 1 around the origin, flat-shaded.
TriangleMesh UnitBoxMesh();
// A cylinder of radius 1 along z from -0.5 to 0.5 with its two caps; `segments` at least 3.
TriangleMesh UnitCylinderMesh(int segments);
// A sphere of radius 1; `rings` at least 2, `segments` at least 3.
TriangleMesh UnitSphereMesh(int rings, int segments);
// A cone of radius 1 at y = 0 to its tip at y = 1, with its base; `segments` at least 3.
TriangleMesh UnitConeMesh(int segments);

// A height field over x in [x0, x0 + size] and z in [z0, z0 + size] with `quads` squares a side,
// y from `height(x, z)`; uv runs 0..1 over the square (u along x, v along z). Normals from the
// heights' slopes.
TriangleMesh HeightGridMesh(double x0, double z0, double size, int quads,
                        const std::function<double(double x, double z)>& height);

}  // namespace engine
