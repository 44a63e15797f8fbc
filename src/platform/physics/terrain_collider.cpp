/*
 * Describes the sibling Terrain's grid as a height field, ignoring scale; without a Terrain,
 * height_field keeps its default.
 */
#include "platform/physics/terrain_collider.h"

#include "platform/physics/terrain.h"

namespace engine {

ShapeDesc TerrainCollider::Shape(const Vector3&) const {
  ShapeDesc d;
  d.type = ShapeType::HeightField;
  if (const Terrain* t = GetComponent<Terrain>()) d.height_field = t->data();
  return d;
}

}  // namespace engine
