#pragma once
#include "platform/physics/collider.h"

namespace engine {

// Makes the Terrain on the same object solid; follows SetData of that terrain.
class TerrainCollider final : public Collider {
 public:
  // Called by the terrain when its grid changes.
  void TerrainChanged() { Refresh(); }

 protected:
  ShapeDesc Shape(const Vector3& scale) const override;
  bool follows_rotation() const override { return false; }
};

}  // namespace engine
