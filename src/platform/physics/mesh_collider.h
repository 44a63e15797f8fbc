#pragma once
#include <memory>

#include "platform/physics/collider.h"

namespace engine {

// A mesh, scaled by the object's scale. Convex: its hull (what a moving body uses whatever the
// flag says); otherwise its triangles, for static geometry.
class MeshCollider final : public Collider {
 public:
  const std::shared_ptr<const MeshData>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const MeshData> mesh);
  bool convex() const { return convex_; }
  void SetConvex(bool on);

 protected:
  ShapeDesc Shape(const Vector3& scale) const override;

 private:
  std::shared_ptr<const MeshData> mesh_;
  bool convex_ = false;
};

}  // namespace engine
