#pragma once
// The parts of a transform that a save file keeps: position, rotation and scale relative to the
// parent (world values for an object without one) and the object's scene tag. Reading applies the
// stored parts in this order onto a value the caller passes in, so a record with fewer parts leaves
// the rest as they were.
#include <string>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace game {

struct SavedTransform {
  engine::Vector3 local_position;
  engine::Quaternion local_rotation;
  engine::Vector3 local_scale = engine::Vector3::One();
  std::string tag;

  bool operator==(const SavedTransform&) const = default;
};

}  // namespace game
