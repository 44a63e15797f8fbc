/*
 * Holds a sphere's centre and radius and describes its shape for a given scale; each setter stores
 * its value before calling Refresh.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>

namespace engine {

void SphereCollider::SetCenter(const Vector3& c) {
  center_ = c;
  Refresh();
}
void SphereCollider::SetRadius(float r) {
  radius_ = r;
  Refresh();
}
ShapeDesc SphereCollider::Shape(const Vector3& scale) const {
  ShapeDesc d;
  d.type = ShapeType::Sphere;
  d.radius = radius_ * std::max({scale.x, scale.y, scale.z});
  return d;
}

}  // namespace engine
