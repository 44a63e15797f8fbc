#pragma once
// A triangle mesh as the resources hold it: vertices in the object's space and three indices a
// triangle. Immutable once loaded; renderers share it through shared_ptr<const Mesh>.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/math/vector3.h"

namespace engine {

struct Mesh {
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> triangles;  // three indices into `vertices` a triangle

  int triangle_count() const { return static_cast<int>(triangles.size() / 3); }
  Bounds bounds() const;

  // A box of `size` about `center`, each face cut into `cuts` × `cuts` squares (at least 1).
  static Mesh Box(std::string name, const Vector3& center, const Vector3& size, int cuts = 1);
  // A cylinder about an axis along x through `center` (a wheel), with `sides` sides (at least 3)
  // and both ends closed.
  static Mesh Cylinder(std::string name, const Vector3& center, float radius, float width, int sides);
};

}  // namespace engine
