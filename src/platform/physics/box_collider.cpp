/*
 * Builds the box shape from edge lengths and scale; both setters call Refresh so that the world
 * gets the change.
 */
#include "platform/physics/box_collider.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& c) {
  center_ = c;
  Refresh();
}
void BoxCollider::SetSize(const Vector3& s) {
  size_ = s;
  Refresh();
}
ShapeDesc BoxCollider::Shape(const Vector3& scale) const {
  ShapeDesc d;
  d.type = ShapeType::Box;
  // An edge of 2 at scale 3 gives a half extent of 3.
  d.half_extents = Vector3::Scale(size_, scale) * 0.5f;
  return d;
}

}  // namespace engine
