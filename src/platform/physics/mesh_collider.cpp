/*
 * Holds the mesh and convex flag, calls Refresh when either changes, and describes them as a shape
 * on request.
 */
#include "platform/physics/mesh_collider.h"

namespace engine {

void MeshCollider::SetMesh(std::shared_ptr<const MeshData> mesh) {
  mesh_ = std::move(mesh);
  Refresh();
}
void MeshCollider::SetConvex(bool on) {
  convex_ = on;
  Refresh();
}
ShapeDesc MeshCollider::Shape(const Vector3& scale) const {
  ShapeDesc d;
  d.type = convex_ ? ShapeType::ConvexMesh : ShapeType::TriangleMesh;
  d.mesh = mesh_;
  // Scale travels beside the shared mesh, whose vertices stay unchanged.
  d.mesh_scale = scale;
  return d;
}

}  // namespace engine
