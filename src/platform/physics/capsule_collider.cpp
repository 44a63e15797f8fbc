/*
 * Scales a capsule with its object: the radius by the larger scale across its axis, the length by
 * the scale along it.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>

#include "platform/core/log.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& c) {
  center_ = c;
  Refresh();
}
void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  Refresh();
}
void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  Refresh();
}
void CapsuleCollider::SetDirection(int axis) {
  // Shape uses the axis as an index into the scale, so a refused value leaves the old one in
  // place.
  if (axis < 0 || axis > 2) {
    log::Warning("CapsuleCollider \"{}\": direction {} refused: 0, 1 or 2", name(), axis);
    return;
  }
  direction_ = axis;
  Refresh();
}
ShapeDesc CapsuleCollider::Shape(const Vector3& scale) const {
  ShapeDesc d;
  d.type = ShapeType::Capsule;
  d.direction = direction_;
  const float across = direction_ == 0 ? std::max(scale.y, scale.z)
                       : direction_ == 1 ? std::max(scale.x, scale.z)
                                         : std::max(scale.x, scale.y);
  d.radius = radius_ * across;
  // Radius 0.5 at scale (3, 1, 1) along y becomes 1.5, so a height of 2 is raised to 3.
  d.height = std::max(height_ * scale[direction_], 2 * d.radius);
  return d;
}

}  // namespace engine
